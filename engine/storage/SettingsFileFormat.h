#pragma once

#include "engine/storage/SettingsBackend.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// The settings file's own text format, version 1:
//
//     princess-settings 1
//     keys 2
//     ENTRY bool 1
//     Scale_Ratio float 0.9100000262260437
//     checksum ed5df554
//
// One line a key: the key with every byte outside letters, digits and "_-." written as %XX, its
// kind and its number, exact for every value. The checksum is the CRC-32 of every byte before
// its line, so a file cut short, torn or damaged anywhere reads as damaged, never as other
// values. The file is outside input: it is read with limits, so a hostile one cannot make the
// reader take more than about the file's own size.
struct SettingsFileFormat {
    static constexpr int kVersion = 1;
    // Every file the game writes fits these limits with room to spare: a write that would break
    // one is refused, so that whatever is written can be read back.
    static constexpr size_t kMostBytes = 1 << 20;
    static constexpr size_t kMostKeys = 1024;
    static constexpr size_t kMostKeyBytes = 255;

    static std::string write(const SettingsBackend::Rows& rows);
    // Fills rows from a whole file; false with why saying what is wrong (rows then untouched).
    static bool read(const std::string& bytes, SettingsBackend::Rows& rows, std::string& why);
    static uint32_t checksum(const char* data, size_t size);
};

} // namespace engine

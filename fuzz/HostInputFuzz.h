#pragma once

// Bytes read as what a host may call, in any order and with any arguments: configuring,
// renderer initialisations of any size, frames at any time, touch events of any shape (ids,
// points not a number or off the view, arrays of different lengths, storms of pointers), the back
// key, background and foreground, and the Java side's native methods with any text. All of it
// goes to one host session, the one the JNI library and every other front end drive; none of it
// may crash, hang or take unbounded memory. The fuzzer keeps one for the whole run; the
// regression test makes its own and replays every input that once broke the game.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

class HostSession;
class ScopedEnvironment;

class HostInputFuzz {
public:
    HostInputFuzz();
    ~HostInputFuzz();
    HostInputFuzz(const HostInputFuzz&) = delete;
    HostInputFuzz& operator=(const HostInputFuzz&) = delete;

    void feed(const uint8_t* data, size_t size);

private:
    std::filesystem::path root_;
    std::unique_ptr<ScopedEnvironment> quiet_;
    std::unique_ptr<HostSession> session_;
    double now_ = 10.0; // the host's clock, seconds
};

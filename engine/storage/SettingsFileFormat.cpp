/*
 * Turns a map of settings into the text of a settings file and back again. Writing builds the
 * header and rows in one string, then appends a checksum of that string. Reading walks the same
 * layout with a single LineReader whose position carries over from the header to the rows to the
 * checksum line, so the steps must run in that order. The first step that fails fills in why and
 * ends the read, which FileSettingsBackend takes as a damaged file.
 */
#include "engine/storage/SettingsFileFormat.h"

#include "engine/storage/SettingsEntryText.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

constexpr const char* kMagic = "princess-settings";

// Works out in advance what eight single-bit CRC-32 steps do to each byte value, so checksum()
// needs one lookup per byte. Entry 128, for example, shifts down to 1 in seven steps, and the
// eighth leaves 0xEDB88320.
std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// Reads the file one line at a time, each line ending in '\n'; a last line without one is a
// file cut short.
class LineReader {
public:
    // Keeps only a reference, so the string must outlive the reader.
    explicit LineReader(const std::string& bytes) : bytes_(bytes) {}
    bool next(std::string& line) {
        size_t end = bytes_.find('\n', at_);
        if (end == std::string::npos)
            return false;
        line.assign(bytes_, at_, end - at_);
        at_ = end + 1;
        return true;
    }
    size_t offset() const { return at_; }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    const std::string& bytes_;
    size_t at_ = 0;
};

// A count as this format writes it: decimal digits only, no sign, no leading zeros, and small
// enough that it cannot overflow on the way.
bool parseCount(const std::string& text, size_t most, size_t& count) {
    // Nine digits give at most 999999999, which fits in 32 bits. "0" passes, "007" does not.
    if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0'))
        return false;
    count = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        count = count * 10 + static_cast<size_t>(c - '0');
    }
    return count <= most;
}

bool parseChecksum(const std::string& line, uint32_t& sum) {
    const std::string prefix = "checksum ";
    // The exact length guarantees eight digits for the loop below, just enough to fill the 32 bits
    // of sum. Capitals are refused, since write() prints lowercase.
    if (line.size() != prefix.size() + 8 || line.compare(0, prefix.size(), prefix) != 0)
        return false;
    sum = 0;
    for (size_t i = prefix.size(); i < line.size(); ++i) {
        char c = line[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            return false;
        sum = sum * 16 + static_cast<uint32_t>(digit);
    }
    return true;
}

std::string versionLine() {
    return std::string(kMagic) + " " + std::to_string(SettingsFileFormat::kVersion);
}

bool readHeader(LineReader& lines, size_t& keys, std::string& why) {
    std::string line;
    if (!lines.next(line) ||
        line.compare(0, std::string(kMagic).size() + 1, std::string(kMagic) + " ") != 0) {
        why = "it is not a settings file";
        return false;
    }
    // Compared as a whole line, so "princess-settings 01" or a trailing space counts as an unknown
    // version too.
    if (line != versionLine()) {
        why = "it is written in a version this game does not know";
        return false;
    }
    if (!lines.next(line) || line.compare(0, 5, "keys ") != 0) {
        why = "its count of keys is missing";
        return false;
    }
    if (!parseCount(line.substr(5), SettingsFileFormat::kMostKeys, keys)) {
        why = "its count of keys is not a number up to " +
              std::to_string(SettingsFileFormat::kMostKeys);
        return false;
    }
    return true;
}

bool readRow(const std::string& line, SettingsBackend::Rows& rows, std::string& why) {
    // The first space ends the key, as a space within a key is written as %20: "ENTRY bool 1"
    // splits into "ENTRY" and "bool 1".
    size_t space = line.find(' ');
    if (space == std::string::npos) {
        why = "a line is not a key, a kind and a number";
        return false;
    }
    // Every byte of a key may take three when written: anything longer cannot be one of ours,
    // and is refused before it is unescaped.
    if (space > 3 * SettingsFileFormat::kMostKeyBytes) {
        why =
            "a key is longer than " + std::to_string(SettingsFileFormat::kMostKeyBytes) + " bytes";
        return false;
    }
    SettingsEntry entry = readSettingsEntry("", line.substr(0, space), line.substr(space + 1));
    if (entry.verdict != SettingsEntry::Verdict::Setting) {
        why = "a line cannot be read: " + entry.why;
        return false;
    }
    // The limit again, now on the real key: 300 plain letters pass the 765 allowed above but are
    // refused here.
    if (entry.key.size() > SettingsFileFormat::kMostKeyBytes) {
        why =
            "a key is longer than " + std::to_string(SettingsFileFormat::kMostKeyBytes) + " bytes";
        return false;
    }
    // emplace leaves an existing row alone and reports it, so a repeated key fails the read
    // instead of one value silently winning.
    if (!rows.emplace(entry.key, entry.value).second) {
        why = "a key is there twice";
        return false;
    }
    return true;
}

} // namespace

uint32_t SettingsFileFormat::checksum(const char* data, size_t size) {
    static const std::array<uint32_t, 256> table = makeCrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        c = table[(c ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Checks no limits itself: FileSettingsBackend bounds the keys in its write() and the size in its
// commit(). Rows come out in the map's key order, so equal settings give identical bytes.
std::string SettingsFileFormat::write(const SettingsBackend::Rows& rows) {
    std::string out = versionLine() + "\nkeys " + std::to_string(rows.size()) + "\n";
    for (const auto& [key, value] : rows)
        out += settingsEntryName("", key) + " " + settingsEntryText(value) + "\n";
    char sum[32];
    std::snprintf(sum, sizeof sum, "checksum %08x\n", checksum(out.data(), out.size()));
    return out + sum;
}

bool SettingsFileFormat::read(const std::string& bytes, SettingsBackend::Rows& rows,
                              std::string& why) {
    if (bytes.empty()) {
        why = "it is empty";
        return false;
    }
    // Needed even after the caller's check of the file size, because readAtMost() can return more
    // than the limit if the file grew meanwhile.
    if (bytes.size() > kMostBytes) {
        why = "it is larger than " + std::to_string(kMostBytes) + " bytes";
        return false;
    }
    LineReader lines(bytes);
    size_t keys = 0;
    if (!readHeader(lines, keys, why))
        return false;
    // Collected apart from the caller's rows, which are replaced only once every check has passed.
    SettingsBackend::Rows read;
    std::string line;
    for (size_t i = 0; i < keys; ++i) {
        if (!lines.next(line)) {
            why = "it is cut short";
            return false;
        }
        if (!readRow(line, read, why))
            return false;
    }
    // Taken before the checksum line is read, so it covers the same bytes as write() summed, last
    // newline included: 27 for a file with "keys 0".
    const size_t checked = lines.offset();
    uint32_t stored = 0;
    if (!lines.next(line)) {
        why = "it is cut short";
        return false;
    }
    if (!parseChecksum(line, stored)) {
        why = "its checksum line is missing or damaged";
        return false;
    }
    if (stored != checksum(bytes.data(), checked)) {
        why = "its checksum does not match";
        return false;
    }
    // The checksum does not cover what follows it, so extra bytes must be caught here.
    if (!lines.atEnd()) {
        why = "there is more after its checksum";
        return false;
    }
    rows = std::move(read);
    return true;
}

} // namespace engine

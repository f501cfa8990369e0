#include "engine/storage/web/BrowserSettingsBackend.h"

#include "engine/base/Log.h"
#include "engine/storage/SettingsEntryText.h"

#include <cmath>
#include <emscripten.h>
#include <utility>
#include <vector>

namespace {

// How the browser answered a write.
constexpr int kWritten = 0;
constexpr int kStorageFull = 1;
constexpr int kStorageRefused = 2;
// Not an answer of the browser's: a value we refuse before asking it.
constexpr int kNotANumber = 3;

// The JavaScript below is not C++: the formatter keeps off it.
// clang-format off
// The storage may be missing (a worker), switched off (null) or forbidden (reading it throws a
// SecurityError when the user blocks site data): each is a storage that cannot be opened.
EM_JS(int, princess_storage_length, (char* why, int capacity), {
    try {
        var storage = typeof localStorage === 'undefined' ? null : localStorage;
        if (!storage) {
            stringToUTF8('this page has no localStorage', why, capacity);
            return -1;
        }
        return storage.length;
    } catch (e) {
        stringToUTF8(String(e && e.name) + ': ' + String(e && e.message), why, capacity);
        return -1;
    }
});

// The name of the index-th entry, its UTF-8 length returned, copied when it fits; -1: none.
EM_JS(int, princess_storage_name, (int index, char* out, int capacity), {
    try {
        var name = localStorage.key(index);
        if (name === null)
            return -1;
        var length = lengthBytesUTF8(name);
        if (length < capacity)
            stringToUTF8(name, out, capacity);
        return length;
    } catch (e) {
        return -1;
    }
});

// The text of the named entry, as princess_storage_name hands out a name.
EM_JS(int, princess_storage_text, (const char* name, char* out, int capacity), {
    try {
        var text = localStorage.getItem(UTF8ToString(name));
        if (text === null)
            return -1;
        var length = lengthBytesUTF8(text);
        if (length < capacity)
            stringToUTF8(text, out, capacity);
        return length;
    } catch (e) {
        return -1;
    }
});

// Browsers name a full storage differently (and private windows of some give no room at all).
EM_JS(int, princess_storage_write, (const char* name, const char* text, char* why, int capacity), {
    try {
        localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
        return 0;
    } catch (e) {
        var full = !!e && (e.name === 'QuotaExceededError' ||
                           e.name === 'NS_ERROR_DOM_QUOTA_REACHED' ||
                           e.code === 22 || e.code === 1014);
        stringToUTF8(String(e && e.name) + ': ' + String(e && e.message), why, capacity);
        return full ? 1 : 2;
    }
});

// clang-format on

constexpr int kWhyCapacity = 256;
// A storage filled by someone else must not fill the log: a few lines, then a count.
constexpr int kMostSkippedEntriesLogged = 10;

// Copies a string the browser hands out through copy(buffer, capacity), which returns its length
// (-1 for none) and fills the buffer when it fits. False when there is none, or it kept growing.
template <typename Copy> bool copyFromBrowser(Copy copy, std::string& out) {
    std::vector<char> buffer(128);
    for (int attempt = 0; attempt < 3; ++attempt) {
        int length = copy(buffer.data(), static_cast<int>(buffer.size()));
        if (length < 0)
            return false;
        if (length < static_cast<int>(buffer.size())) {
            out.assign(buffer.data(), static_cast<size_t>(length));
            return true;
        }
        buffer.resize(static_cast<size_t>(length) + 1);
    }
    return false;
}

void logSkippedEntry(const std::string& name, const std::string& why, int skipped) {
    if (skipped <= kMostSkippedEntriesLogged)
        engine::log("settings: skipped the stored entry \"%s\": %s",
                    engine::settingsEntryNameForLog(name).c_str(), why.c_str());
}

} // namespace

namespace engine {

BrowserSettingsBackend::BrowserSettingsBackend(std::string prefix) : prefix_(std::move(prefix)) {}

bool BrowserSettingsBackend::load(Rows& rows) {
    char why[kWhyCapacity] = "";
    int count = princess_storage_length(why, kWhyCapacity);
    if (count < 0) {
        if (lastOpenProblem_ != why)
            log("settings: could not open the browser's storage: %s", why);
        lastOpenProblem_ = why;
        return false;
    }
    open_ = true;
    int skipped = 0;
    for (int index = 0; index < count; ++index)
        readEntry(index, rows, skipped);
    if (skipped > kMostSkippedEntriesLogged)
        log("settings: skipped %d more stored entries that could not be read",
            skipped - kMostSkippedEntriesLogged);
    return true;
}

// Entries of other parts of the page are left alone; ours that cannot be read are skipped with
// a log line and stay as they are until the game writes the key again.
void BrowserSettingsBackend::readEntry(int index, Rows& rows, int& skipped) const {
    std::string name;
    auto copyName = [index](char* out, int capacity) {
        return princess_storage_name(index, out, capacity);
    };
    if (!copyFromBrowser(copyName, name) || name.rfind(prefix_, 0) != 0)
        return;
    // A name with a zero byte would reach the browser cut short, naming another entry.
    if (name.find('\0') != std::string::npos) {
        logSkippedEntry(name, "its name is not a key written by the game", ++skipped);
        return;
    }
    std::string text;
    auto copyText = [&name](char* out, int capacity) {
        return princess_storage_text(name.c_str(), out, capacity);
    };
    if (!copyFromBrowser(copyText, text))
        return; // gone since we listed it
    SettingsEntry entry = readSettingsEntry(prefix_, name, text);
    if (entry.verdict == SettingsEntry::Verdict::Setting)
        rows[entry.key] = entry.value;
    else if (entry.verdict == SettingsEntry::Verdict::Malformed)
        logSkippedEntry(name, entry.why, ++skipped);
}

// The file store refuses a NaN float (its table holds numbers only); this one does the same, so
// that the game sees one behaviour everywhere.
bool BrowserSettingsBackend::write(const std::string& key, const SettingsValue& value) {
    if (!open_) {
        failure_ = SettingsFailure{SettingsFailure::kNotOpen,
                                   "the browser's storage could not be opened", true};
        return false;
    }
    if (std::isnan(value.number)) {
        failure_ = SettingsFailure{kNotANumber, "a value that is not a number", true};
        return false;
    }
    char why[kWhyCapacity] = "";
    int answer = princess_storage_write(settingsEntryName(prefix_, key).c_str(),
                                        settingsEntryText(value).c_str(), why, kWhyCapacity);
    if (answer == kWritten)
        return true;
    // Whatever the browser refused, the other keys already written stay written.
    failure_ = SettingsFailure{answer == kStorageFull ? kStorageFull : kStorageRefused, why, true};
    return false;
}

} // namespace engine

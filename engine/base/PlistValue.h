#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// One value of a property list, and through its arrays and dictionaries the whole tree.
// Dictionaries keep their keys in file order; a key written twice keeps its first place and
// its last value, as the editors that write these files read them back.
class PlistValue {
public:
    enum class Type { Boolean, Integer, Real, String, Data, Date, Uid, Array, Dictionary };
    using Entry = std::pair<std::string, PlistValue>;

    PlistValue() = default;

    static PlistValue boolean(bool b);
    static PlistValue integer(int64_t n);
    // Integers above the signed range, which the binary format can hold.
    static PlistValue unsignedInteger(uint64_t n);
    static PlistValue real(double v);
    static PlistValue string(std::string s);
    static PlistValue data(std::vector<unsigned char> bytes);
    // Seconds since 2001-01-01 00:00:00 UTC, the format's own epoch.
    static PlistValue date(double seconds);
    static PlistValue uid(uint64_t n);
    static PlistValue array(std::vector<PlistValue> items);
    static PlistValue dictionary(std::vector<Entry> entries);

    Type type() const { return type_; }
    bool is(Type t) const { return type_ == t; }

    bool asBoolean() const { return bool_; }
    // The integer as signed; an integer above the signed range comes back as its largest value.
    int64_t asInteger() const;
    uint64_t asUnsigned() const { return unsigned_; }
    bool isNegative() const { return negative_; }
    // Any integer, real or date as a double (integers above 2^53 round).
    double asNumber() const;
    const std::string& asString() const { return string_; }
    const std::vector<unsigned char>& asData() const { return data_; }
    double asDate() const { return real_; }
    uint64_t asUid() const { return unsigned_; }

    const std::vector<PlistValue>& items() const { return items_; }
    const std::vector<Entry>& entries() const { return entries_; }
    size_t size() const;
    // Null when this is no dictionary or holds no such key.
    const PlistValue* find(const std::string& key) const;

    bool operator==(const PlistValue& o) const;
    bool operator!=(const PlistValue& o) const { return !(*this == o); }

    // "a dictionary", "an integer", ...: the words the loaders' messages use.
    static const char* describe(Type t);

private:
    void mergeRepeatedKeys();

    Type type_ = Type::Boolean;
    bool bool_ = false;
    bool negative_ = false;
    uint64_t unsigned_ = 0; // integers (two's complement when negative) and uids
    double real_ = 0;       // reals and dates
    std::string string_;
    std::vector<unsigned char> data_;
    std::vector<PlistValue> items_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> sortedKeys_; // indexes into entries_, by key
};

} // namespace engine

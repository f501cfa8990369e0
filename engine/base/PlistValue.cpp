/*
 * Builds, reads and compares the values of a property-list tree. Each factory starts from a
 * default value, sets the type tag and fills the fields that tag uses, so size(), asNumber() and
 * the comparison switch on the tag to know which field counts. Dictionaries get one more step when
 * they are made: repeated keys are folded together and an index sorted by key is built. find()
 * bisects that index while the entries themselves stay in file order. The index holds positions,
 * so it is valid only while entries_ is neither reordered nor resized.
 */
#include "engine/base/PlistValue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

PlistValue PlistValue::boolean(bool b) {
    PlistValue v;
    v.type_ = Type::Boolean;
    v.bool_ = b;
    return v;
}

// The sign is kept apart from the bits: -1 is stored as 0xFFFFFFFFFFFFFFFF with negative_ set,
// which tells it from the unsigned 18446744073709551615 that has the same bits.
PlistValue PlistValue::integer(int64_t n) {
    PlistValue v;
    v.type_ = Type::Integer;
    v.negative_ = n < 0;
    v.unsigned_ = static_cast<uint64_t>(n);
    return v;
}

PlistValue PlistValue::unsignedInteger(uint64_t n) {
    PlistValue v;
    v.type_ = Type::Integer;
    v.unsigned_ = n;
    return v;
}

PlistValue PlistValue::real(double r) {
    PlistValue v;
    v.type_ = Type::Real;
    v.real_ = r;
    return v;
}

PlistValue PlistValue::string(std::string s) {
    PlistValue v;
    v.type_ = Type::String;
    v.string_ = std::move(s);
    return v;
}

PlistValue PlistValue::data(std::vector<unsigned char> bytes) {
    PlistValue v;
    v.type_ = Type::Data;
    v.data_ = std::move(bytes);
    return v;
}

PlistValue PlistValue::date(double seconds) {
    PlistValue v;
    v.type_ = Type::Date;
    v.real_ = seconds;
    return v;
}

PlistValue PlistValue::uid(uint64_t n) {
    PlistValue v;
    v.type_ = Type::Uid;
    v.unsigned_ = n;
    return v;
}

PlistValue PlistValue::array(std::vector<PlistValue> items) {
    PlistValue v;
    v.type_ = Type::Array;
    v.items_ = std::move(items);
    return v;
}

PlistValue PlistValue::dictionary(std::vector<Entry> entries) {
    PlistValue v;
    v.type_ = Type::Dictionary;
    v.entries_ = std::move(entries);
    v.mergeRepeatedKeys();
    return v;
}

// Sorts an index of the keys once (n log n however many keys a file holds), moves the last
// value of a repeated key into its first entry and drops the others.
void PlistValue::mergeRepeatedKeys() {
    std::vector<uint32_t> order(entries_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = uint32_t(i);
    // Stability matters: equal keys must stay in file order, so that the first of a run is the
    // place to keep and the last is the value to keep.
    std::stable_sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
        return entries_[a].first < entries_[b].first;
    });
    std::vector<bool> dropped(entries_.size(), false);
    bool anyDropped = false;
    for (size_t run = 0; run < order.size();) {
        size_t end = run + 1;
        while (end < order.size() && entries_[order[end]].first == entries_[order[run]].first)
            ++end;
        if (end - run > 1) {
            // For a=1, b=2, a=3 the order is 0, 2, 1: entry 0 takes the 3, entry 2 is dropped, and
            // a=3, b=2 remain.
            entries_[order[run]].second = std::move(entries_[order[end - 1]].second);
            for (size_t i = run + 1; i < end; ++i)
                dropped[order[i]] = true;
            anyDropped = true;
        }
        run = end;
    }
    if (anyDropped) {
        std::vector<Entry> kept;
        kept.reserve(entries_.size());
        for (size_t i = 0; i < entries_.size(); ++i)
            if (!dropped[i])
                kept.push_back(std::move(entries_[i]));
        entries_ = std::move(kept);
        // Dropping entries shifts the positions behind them, so the index is made afresh. The keys
        // are unique by now and need no stable sort.
        order.resize(entries_.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = uint32_t(i);
        std::sort(order.begin(), order.end(),
                  [this](uint32_t a, uint32_t b) { return entries_[a].first < entries_[b].first; });
    }
    sortedKeys_ = std::move(order);
}

int64_t PlistValue::asInteger() const {
    // Without this test 2^63 would come back from the cast as the most negative number.
    if (!negative_ && unsigned_ > uint64_t(std::numeric_limits<int64_t>::max()))
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(unsigned_);
}

double PlistValue::asNumber() const {
    switch (type_) {
    case Type::Integer:
        // A negative number has to go through the signed type, or -1 would become about 1.8e19.
        return negative_ ? double(static_cast<int64_t>(unsigned_)) : double(unsigned_);
    case Type::Real:
    case Type::Date:
        return real_;
    case Type::Boolean:
        return bool_ ? 1.0 : 0.0;
    default:
        return 0;
    }
}

size_t PlistValue::size() const {
    switch (type_) {
    case Type::Array:
        return items_.size();
    case Type::Dictionary:
        return entries_.size();
    case Type::String:
        return string_.size();
    case Type::Data:
        return data_.size();
    default:
        return 0;
    }
}

const PlistValue* PlistValue::find(const std::string& key) const {
    if (type_ != Type::Dictionary)
        return nullptr;
    // lower_bound stops at the first key not less than the one sought, which may be a different
    // key, hence the equality test after it.
    auto it = std::lower_bound(
        sortedKeys_.begin(), sortedKeys_.end(), key,
        [this](uint32_t i, const std::string& k) { return entries_[i].first < k; });
    if (it == sortedKeys_.end() || entries_[*it].first != key)
        return nullptr;
    return &entries_[*it].second;
}

bool PlistValue::operator==(const PlistValue& o) const {
    if (type_ != o.type_)
        return false;
    switch (type_) {
    case Type::Boolean:
        return bool_ == o.bool_;
    case Type::Integer:
        return unsigned_ == o.unsigned_ && negative_ == o.negative_;
    case Type::Uid:
        return unsigned_ == o.unsigned_;
    case Type::Real:
    case Type::Date:
        // NaN differs from itself under ==, so without the second test a tree holding one would
        // not equal its own copy.
        return real_ == o.real_ || (std::isnan(real_) && std::isnan(o.real_));
    case Type::String:
        return string_ == o.string_;
    case Type::Data:
        return data_ == o.data_;
    case Type::Array:
        return items_ == o.items_;
    case Type::Dictionary:
        // Entries are compared in file order: the same pairs written in another order are not
        // equal.
        return entries_ == o.entries_;
    }
    return false;
}

const char* PlistValue::describe(Type t) {
    switch (t) {
    case Type::Boolean:
        return "a boolean";
    case Type::Integer:
        return "an integer";
    case Type::Real:
        return "a real";
    case Type::String:
        return "a string";
    case Type::Array:
        return "an array";
    case Type::Dictionary:
        return "a dictionary";
    case Type::Date:
        return "a date";
    case Type::Data:
        return "data";
    default:
        return "something else";
    }
}

} // namespace engine

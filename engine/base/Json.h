#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A small JSON value: enough to describe events and snapshots and to write them as JSON Lines.
// Objects keep their keys in insertion order so traces read naturally.
class Json {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool b) : kind_(Kind::Bool), bool_(b) {}
    Json(int n) : kind_(Kind::Number), number_(n), integral_(true) {}
    Json(unsigned n) : kind_(Kind::Number), number_(n), integral_(true) {}
    Json(long n) : kind_(Kind::Number), number_(static_cast<double>(n)), integral_(true) {}
    Json(long long n) : kind_(Kind::Number), number_(static_cast<double>(n)), integral_(true) {}
    Json(unsigned long n) : kind_(Kind::Number), number_(static_cast<double>(n)), integral_(true) {}
    Json(float n) : kind_(Kind::Number), number_(n), single_(true) {}
    Json(double n) : kind_(Kind::Number), number_(n) {}
    Json(const char* s) : kind_(Kind::String), string_(s ? s : "") {}
    Json(std::string s) : kind_(Kind::String), string_(std::move(s)) {}

    static Json array() {
        Json j;
        j.kind_ = Kind::Array;
        return j;
    }
    static Json object() {
        Json j;
        j.kind_ = Kind::Object;
        return j;
    }

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }

    // Object access: set adds or replaces a key; get returns a null value when absent.
    Json& set(const std::string& key, Json value);
    // Adds a key the caller knows is not there yet (keys taken from a map), without the search
    // set makes: an object of n such keys is built in n steps, not n * n.
    Json& addNew(const std::string& key, Json value);
    const Json& get(const std::string& key) const;
    bool has(const std::string& key) const;
    const std::vector<std::pair<std::string, Json>>& members() const { return members_; }

    // Array access.
    Json& push(Json value);
    const std::vector<Json>& items() const { return items_; }
    size_t size() const;
    const Json& operator[](size_t i) const { return items_.at(i); }
    const Json& operator[](const std::string& key) const { return get(key); }

    bool asBool() const { return bool_; }
    double asNumber() const { return number_; }
    int asInt() const { return static_cast<int>(number_); }
    const std::string& asString() const { return string_; }

    // Compact one-line JSON; numbers print as integers when they are whole.
    std::string dump() const;
    // Parses a JSON text; returns a null value and sets *ok false on a syntax error.
    static Json parse(const std::string& text, bool* ok = nullptr);

private:
    void write(std::string& out) const;

    Kind kind_ = Kind::Null;
    bool bool_ = false;
    double number_ = 0;
    bool integral_ = false;
    bool single_ = false; // made from a float: prints as the shortest text of that float
    std::string string_;
    std::vector<Json> items_;
    std::vector<std::pair<std::string, Json>> members_;
};

} // namespace engine

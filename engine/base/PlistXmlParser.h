#pragma once

#include "engine/base/PlistBudget.h"
#include "engine/base/PlistLimits.h"
#include "engine/base/PlistValue.h"

#include <cstddef>
#include <string>

namespace engine {

// The XML form of a property list, read in one pass over the bytes. Only the five predefined
// entities and character references are decoded: a DOCTYPE (and any entity it declares) is
// skipped, so nothing is ever fetched or expanded. Comments, CDATA sections and processing
// instructions are taken as XML has them. The root may stand inside <plist> or alone.
class PlistXmlParser {
public:
    PlistXmlParser(const unsigned char* data, size_t size, const PlistLimits& limits);

    bool parse(PlistValue& out, std::string& why);

private:
    struct Tag {
        std::string name;
        bool closing = false;
        bool empty = false; // <name/>
    };

    bool fail(const std::string& what);
    bool takeBudget(size_t values, size_t bytes);
    bool startsWith(const char* s) const;
    void skipSpace();
    bool skipMarkup(bool prolog);
    bool skipUntil(const char* terminator, const char* what);
    bool skipDoctype();
    bool readTag(Tag& tag);
    bool readName(std::string& name);
    bool skipAttribute();
    bool readValue(const Tag& open, int depth, PlistValue& out);
    bool readDictionary(int depth, PlistValue& out);
    bool readArray(int depth, PlistValue& out);
    bool readText(const Tag& open, std::string& out);
    bool readEntity(std::string& out);
    bool readClosing(const std::string& name);
    bool scalar(const std::string& element, const std::string& text, PlistValue& out);

    const char* data_;
    size_t size_;
    size_t pos_ = 0;
    const PlistLimits& limits_;
    PlistBudget budget_;
    std::string error_;
};

} // namespace engine

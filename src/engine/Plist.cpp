/*
 * Turns property-list XML into a tree of reference-counted objects. A file is read into a string,
 * parsed into an XML document, and walked by two functions that call each other: one for the
 * key/value pairs of a dict, one for a value of any kind. They share the ok flag: once it is false
 * the loops stop, and the entry point discards the partial tree.
 */
#include "engine/Plist.h"

#include <tinyxml2.h>

#include <cstring>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace eng {
namespace {

using tinyxml2::XMLElement;

// The top dict is at depth 0, so a value at depth 64 is still read and one at depth 65 fails the
// whole parse.
constexpr int kMaxDepth = 64;  // a hostile file cannot recurse us off the stack

Ref* readValue(const XMLElement* e, int depth, bool& ok);

// Returns a new object the caller must release, even when ok has become false and the content is
// partial.
Dictionary* readDict(const XMLElement* e, int depth, bool& ok) {
    auto* d = new Dictionary();
    for (const XMLElement* k = e->FirstChildElement(); k && ok; k = k->NextSiblingElement()) {
        if (std::strcmp(k->Name(), "key") != 0) {
            ok = false;
            break;
        }
        const XMLElement* v = k->NextSiblingElement();
        if (!v) {
            ok = false;
            break;
        }
        Ref* value = readValue(v, depth + 1, ok);
        if (value) {
            // An empty key element has no text, which GetText reports as null, so it is stored
            // under "".
            d->setObject(value, k->GetText() ? k->GetText() : "");
            // Gives up the reference from creation; the dictionary keeps the value from here on.
            value->release();
        }
        // Steps onto the value, so that the loop's own advance lands on the next key.
        k = v;
    }
    return d;
}

Ref* readValue(const XMLElement* e, int depth, bool& ok) {
    if (depth > kMaxDepth) {
        ok = false;
        return nullptr;
    }
    const char* name = e->Name();
    const char* text = e->GetText() ? e->GetText() : "";
    if (!std::strcmp(name, "dict")) return readDict(e, depth, ok);
    if (!std::strcmp(name, "array")) {
        auto* a = new Array();
        for (const XMLElement* c = e->FirstChildElement(); c && ok; c = c->NextSiblingElement()) {
            Ref* v = readValue(c, depth + 1, ok);
            if (v) {
                a->addObject(v);
                v->release();
            }
        }
        return a;
    }
    if (!std::strcmp(name, "string") || !std::strcmp(name, "integer") || !std::strcmp(name, "real") ||
        !std::strcmp(name, "date") || !std::strcmp(name, "data")) {
        return new String(text);
    }
    if (!std::strcmp(name, "true")) return new String("1");
    if (!std::strcmp(name, "false")) return new String("0");
    // An element name not handled above makes the whole list malformed, not just this entry.
    ok = false;
    return nullptr;
}

}  // namespace

Dictionary* parsePlistDictionary(const std::string& xml, const std::string& whatToLog) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log("PLIST: %s is not a readable property list (%s)", whatToLog.c_str(), doc.ErrorStr());
        return Dictionary::create();
    }
    // Without a plist element, a bare dict at the top of the document is accepted too.
    const XMLElement* root = doc.FirstChildElement("plist");
    const XMLElement* top = root ? root->FirstChildElement() : doc.FirstChildElement("dict");
    if (!top || std::strcmp(top->Name(), "dict") != 0) {
        log("PLIST: %s holds no top-level dict", whatToLog.c_str());
        return Dictionary::create();
    }
    bool ok = true;
    Dictionary* d = readDict(top, 0, ok);
    if (!ok) {
        d->release();
        log("PLIST: %s is malformed", whatToLog.c_str());
        return Dictionary::create();
    }
    d->autorelease();
    return d;
}

Dictionary* readPlistDictionary(const std::string& name) {
    std::string path = FileUtils::instance().fullPathForFilename(name);
    std::string xml, why;
    if (!FileUtils::readFile(path, xml, 64u << 20, &why)) {
        log("PLIST: cannot read %s (%s)", name.c_str(), why.c_str());
        return Dictionary::create();
    }
    return parsePlistDictionary(xml, name);
}

}  // namespace eng

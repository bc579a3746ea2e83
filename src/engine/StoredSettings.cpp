/*
 * Keeps an in-memory map of text values in step with one XML file. Each typed getter and setter
 * ends in the same map: getters convert its text on reading, setters turn their argument into text
 * and pass it to set(). A read or change first calls sync(), which compares the file's path and
 * stamp with those last loaded and calls load() when they differ. A change then marks the map
 * dirty and calls write(), which rewrites the whole file; the dirty mark survives a failed write,
 * so flush() can try again.
 */
#include "engine/StoredSettings.h"

#include <sys/stat.h>
#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Value.h"

namespace eng {
namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

constexpr const char* kRoot = "StoredSettings";
constexpr const char* kEntry = "value";
constexpr size_t kMaxFileBytes = 16u << 20;

// XML text cannot carry most control characters, parsers fold "\r\n", and a
// text of blanks only reads back as nothing; such values are stored as hex.
bool fitsXmlText(const std::string& s) {
    // An empty string counts as fitting: load() turns an element without text back into "".
    bool blanksOnly = !s.empty();
    for (unsigned char c : s) {
        if (c < 0x20 && c != '\t' && c != '\n') return false;
        if (c != ' ' && c != '\t' && c != '\n') blanksOnly = false;
    }
    return !blanksOnly;
}

std::string toHex(const std::string& s) {
    // Bytes are read as unsigned char so that those from 0x80 up give indexes 0 to 15, not
    // negative ones. A newline (10) gives "0a".
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Gives -1 for a character that is no hex digit. Upper case is accepted as well, though toHex()
// writes lower case only.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reverses toHex(): "0a41" becomes the two bytes 10 and 65. An odd length or a bad digit gives
// false, and out may then hold the bytes decoded so far, so callers must drop it.
bool fromHex(const char* text, std::string& out) {
    size_t n = std::strlen(text);
    if (n % 2) return false;
    out.clear();
    for (size_t i = 0; i < n; i += 2) {
        int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

}  // namespace

StoredSettings& StoredSettings::instance() {
    static StoredSettings s;
    return s;
}

std::string StoredSettings::backingFilePath() const {
    return FileUtils::instance().getWritablePath() + kFileName;
}

bool StoredSettings::backingFileExists() const {
    return FileUtils::isFileExist(backingFilePath());
}

StoredSettings::FileStamp StoredSettings::stampOf(const std::string& path) {
    FileStamp st;
    struct stat info;
    if (::stat(path.c_str(), &info) == 0) {
        st.exists = true;
        st.size = static_cast<int64_t>(info.st_size);
        // Seconds and nanoseconds are joined into one number, so two writes within the same second
        // can still give different stamps.
        st.mtimeNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    }
    return st;
}

void StoredSettings::sync() {
    std::string path = backingFilePath();
    // While values wait to be written, a changed file does not trigger a reload, since load()
    // would replace them with what is on disk. A changed path reloads in either case.
    if (loaded_ && path == loadedPath_ && (dirty_ || stampOf(path) == loadedStamp_)) return;
    load(path);
}

void StoredSettings::load(const std::string& path) {
    loaded_ = true;
    loadedPath_ = path;
    // The stamp is taken before the file is read. If the file changes in between, the stored stamp
    // is the older one and the next sync() loads again.
    loadedStamp_ = stampOf(path);
    damaged_ = false;
    dirty_ = false;
    values_.clear();
    if (!loadedStamp_.exists) return;

    std::string xml;
    XMLDocument doc;
    const XMLElement* root = nullptr;
    if (!FileUtils::readFile(path, xml, kMaxFileBytes)) {
        log("SETTINGS: cannot read %s; using no stored settings", path.c_str());
        damaged_ = true;
        return;
    }
    // root is assigned inside the condition, after parsing succeeded and before its name is
    // compared, so strcmp never sees null.
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS || !(root = doc.RootElement()) ||
        std::strcmp(root->Name(), kRoot) != 0) {
        log("SETTINGS: %s is damaged; using no stored settings", path.c_str());
        damaged_ = true;
        return;
    }
    for (const XMLElement* e = root->FirstChildElement(kEntry); e; e = e->NextSiblingElement(kEntry)) {
        const char* key = e->Attribute("key");
        // An entry without a key is passed over; when a key occurs twice, the later entry wins.
        if (!key) continue;
        const char* text = e->GetText() ? e->GetText() : "";
        std::string value;
        if (e->Attribute("encoding", "hex")) {
            if (!fromHex(text, value)) {
                log("SETTINGS: %s: bad hex value under \"%s\", skipped", path.c_str(), key);
                continue;
            }
        } else {
            value = text;
        }
        values_[key] = std::move(value);
    }
}

bool StoredSettings::hasKey(const std::string& key) {
    sync();
    return values_.count(key) != 0;
}

bool StoredSettings::getBool(const std::string& key, bool defaultValue) {
    sync();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->second == "true") return true;
    if (it->second == "false") return false;
    // Text other than the two words is read as a number: "2" is true, while "yes" has no digits,
    // reads as 0 and is false.
    return parseDecimalInt(it->second.c_str()) != 0;
}

int StoredSettings::getInt(const std::string& key, int defaultValue) {
    sync();
    auto it = values_.find(key);
    // The default stands in for a missing key only. A stored "abc" gives 0, and "4.7" gives 4.
    return it == values_.end() ? defaultValue : parseDecimalInt(it->second.c_str());
}

double StoredSettings::getDouble(const std::string& key, double defaultValue) {
    sync();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : std::strtod(it->second.c_str(), nullptr);
}

std::string StoredSettings::getString(const std::string& key, const std::string& defaultValue) {
    sync();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void StoredSettings::setBool(const std::string& key, bool value) {
    set(key, value ? "true" : "false");
}

void StoredSettings::setInt(const std::string& key, int value) {
    set(key, std::to_string(value));
}

void StoredSettings::setDouble(const std::string& key, double value) {
    char buf[40];
    // 17 significant digits are enough for a double to come back exactly; 0.1 is stored as
    // 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.17g", value);
    set(key, buf);
}

void StoredSettings::setString(const std::string& key, const std::string& value) {
    set(key, value);
}

void StoredSettings::set(const std::string& key, std::string text) {
    // Keys are written as plain attributes, with no hex form as values have, so one that XML
    // cannot carry is refused before anything changes.
    if (key.empty() || !fitsXmlText(key)) {
        log("SETTINGS: key \"%s\" cannot be stored (empty, blank or with control characters)", key.c_str());
        return;
    }
    sync();
    values_[key] = std::move(text);
    // Set before write(), which clears it only on success.
    dirty_ = true;
    write();
}

void StoredSettings::remove(const std::string& key) {
    sync();
    // Removing an absent key leaves the file untouched.
    if (values_.erase(key) == 0) return;
    dirty_ = true;
    write();
}

bool StoredSettings::flush() {
    sync();
    return !dirty_ || write();
}

bool StoredSettings::write() {
    // The rename must come before the new file is written, because both use loadedPath_ and the
    // write would replace the damaged content.
    if (damaged_) {
        std::string aside = loadedPath_ + ".damaged";
        if (std::rename(loadedPath_.c_str(), aside.c_str()) == 0) {
            log("SETTINGS: kept the damaged file as %s", aside.c_str());
        }
        damaged_ = false;
    }
    XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    XMLElement* root = doc.NewElement(kRoot);
    root->SetAttribute("version", 1);
    doc.InsertEndChild(root);
    // The map is sorted by key, so equal contents give the same order of entries in the file.
    for (const auto& kv : values_) {
        XMLElement* e = doc.NewElement(kEntry);
        e->SetAttribute("key", kv.first.c_str());
        if (fitsXmlText(kv.second)) {
            e->SetText(kv.second.c_str());
        } else {
            e->SetAttribute("encoding", "hex");
            e->SetText(toHex(kv.second).c_str());
        }
        root->InsertEndChild(e);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // CStrSize() counts the terminating zero, which must not end up in the file.
    std::string text(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));

    FileUtils::instance().getWritablePath();  // creates the directory when it is missing
    if (!FileUtils::writeFileAtomic(loadedPath_, text)) {
        log("SETTINGS: cannot write %s", loadedPath_.c_str());
        return false;
    }
    dirty_ = false;
    // Takes the stamp of the file just written; otherwise the next sync() would take our own write
    // for an outside change and reload.
    loadedStamp_ = stampOf(loadedPath_);
    return true;
}

bool StoredSettings::deleteBackingFile() {
    std::string path = backingFilePath();
    bool gone = FileUtils::removeFile(path);
    if (!gone) log("SETTINGS: cannot delete %s", path.c_str());
    // Start over from whatever is on disk now (nothing, normally).
    load(path);
    // After a failed deletion the values are those load() found in the remaining file; unsaved
    // changes are dropped in both cases.
    return gone;
}

}  // namespace eng

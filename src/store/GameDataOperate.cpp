/*
 * Keeps values as child elements of one XML root and turns that tree into zip archive bytes and
 * back. Opening a path reads the file, unpacks and parses its entry and records the outcome; a
 * failed load leaves a document without a root, which setters and writers refuse. Setters format
 * their value as text and share one function that touches the tree only when the text differs.
 * Writing prints the tree, packs it under the current entry name and replaces the file, reusing
 * the packed bytes while neither tree nor name has changed.
 */
#include "store/GameDataOperate.h"

#include <sys/stat.h>
#include <tinyxml2.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/Log.h"
#include "engine/Value.h"
#include "store/DataFileWriter.h"
#include "store/zipUtility.h"

namespace {

// Formats in two passes: the first call only measures, the second fills the string. The size() + 1
// lets snprintf put its terminator on the string's own closing null. A format error (negative
// length) gives an empty string.
std::string formatted(const char* format, double value) {
    int n = std::snprintf(nullptr, 0, format, value);
    std::string s(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::snprintf(s.data(), s.size() + 1, format, value);
    return s;
}

// Keys become element names, so they must be ones the document can hold and
// read back; anything else would make the whole file unreadable.
bool isElementName(const char* key) {
    auto start = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    auto rest = [&](char c) { return start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; };
    // An empty key stops here too, since its first character is the terminator, so the loop below
    // may start at key + 1.
    if (!key || !start(*key)) return false;
    for (const char* p = key + 1; *p; ++p)
        if (!rest(*p)) return false;
    return true;
}

// As the int reader reads (leading space, a sign, digits up to the first
// other character), clamped to 64 bits.
int64_t parseDecimalInt64(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    uint64_t v = 0;
    // The negative range reaches one further than the positive one, so "-9223372036854775808" is
    // read exactly and not clamped.
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    while (*p >= '0' && *p <= '9') {
        const uint64_t digit = static_cast<uint64_t>(*p++ - '0');
        // Tests before multiplying, so v never passes limit. For a positive number with v =
        // 922337203685477580, digit 7 passes and gives exactly INT64_MAX, while digit 8 is clamped
        // to it. Once at limit, v stays there however many digits follow.
        v = v > (limit - digit) / 10 ? limit : v * 10 + digit;
    }
    if (!negative) return static_cast<int64_t>(v);
    // The magnitude of INT64_MIN does not fit a positive int64_t, so it can't be cast and negated
    // like the others.
    return v == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(v);
}

std::string afterLastSlash(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

GameDataOperate::GameDataOperate() = default;
// Defined here and not in the header, because destroying the unique_ptr needs the complete
// XMLDocument type, which the header only forward-declares.
GameDataOperate::~GameDataOperate() = default;

GameDataOperate* GameDataOperate::create() {
    auto* d = new GameDataOperate();
    d->autorelease();
    return d;
}

// Frees the old tree, so element and text pointers taken from it are dead afterwards. The
// whitespace mode keeps leading and repeated spaces inside a stored value.
void GameDataOperate::resetDocument() {
    document_ = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    documentChanged();
}

bool GameDataOperate::createDefaultXMLDoc() {
    resetDocument();
    tinyxml2::XMLDeclaration* declaration = document_->NewDeclaration("1.0");
    tinyxml2::XMLElement* root = document_->NewElement("Root");
    if (!declaration || !root) return false;
    // These inserts need no documentChanged() of their own: resetDocument() has just dropped the
    // cached archive and raised the revision.
    document_->InsertEndChild(declaration);
    document_->InsertEndChild(root);
    return true;
}

bool GameDataOperate::hasRootElement() const {
    return document_ && document_->FirstChildElement();
}

// stat() follows symbolic links, so a link to a regular file counts as a file; any stat failure
// counts as no file.
bool GameDataOperate::isFileExist(const std::string& path) const {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool GameDataOperate::keepPrintable() {
    // The reader takes some damaged texts (a stray closing tag, say) and keeps
    // loose text beside the root. Printed back, such text would make the next
    // load fail and cost the whole file, so it goes now.
    tinyxml2::XMLNode* node = document_->FirstChild();
    while (node) {
        // Taken before the delete, which frees the node. Only the document's direct children are
        // walked, so the values inside the root stay.
        tinyxml2::XMLNode* next = node->NextSibling();
        if (node->ToText()) document_->DeleteChild(node);
        node = next;
    }
    return true;
}

bool GameDataOperate::loadArchiveBytes(const std::string& bytes, const std::string& password) {
    // Kept even when the archive turns out to open only without a password, so the next write
    // packs it with this one.
    password_ = password;
    resetDocument();
    zipUtility zip;
    // A failed open ends the load at once. The try without a password is made only when the open
    // worked but no root element came out.
    if (!zip.unzipOpenMemory(bytes.data(), bytes.size(), password)) return false;
    std::string entry;
    if (zip.unzipFileToMemory(entry)) document_->Parse(entry.data(), entry.size());
    zip.unzipCloseFile();
    if (hasRootElement()) return keepPrintable();

    // Wrong password, damaged data or an archive written without a password:
    // read it once more without decryption.
    resetDocument();
    if (!zip.unzipOpenMemory(bytes.data(), bytes.size(), std::string())) return false;
    entry.clear();
    bool read = zip.unzipFileToMemory(entry);
    if (read) document_->Parse(entry.data(), entry.size());
    zip.unzipCloseFile();
    if (read && hasRootElement()) return keepPrintable();
    eng::log("STORE: no readable document in %s", targetPath_.empty() ? "the archive" : targetPath_.c_str());
    // Drops whatever the second try left, so the caller gets a document without a root and no
    // later flush can write it.
    resetDocument();
    return false;
}

bool GameDataOperate::openFileWithAppID(const std::string& path, const std::string& password, bool flag) {
    (void)flag;
    eng::log("STORE: opening %s", path.c_str());
    targetPath_ = path;
    entryName_ = afterLastSlash(path);
    password_ = password;
    lastOpenError_ = 0;
    // Emptied before the read, so each failure return below leaves no root and none of the
    // previous file's values.
    resetDocument();
    std::string bytes;
    int ioError = 0;
    bool read = zipUtility::readArchiveFile(path, bytes, &ioError);
    // Flash storage reports the odd EIO that the next try does not meet.
    for (int retry = 0; !read && (ioError == EIO || ioError == EINTR) && retry < 2; ++retry)
        read = zipUtility::readArchiveFile(path, bytes, &ioError);
    if (!read) {
        if (ioError == ENOENT) {
            lastOpen_ = OpenOutcome::NoFile;
            return createDefaultXMLDoc();
        }
        // A file that is there but would not open is no missing file: a
        // default document in its place would be a fresh record.
        if (ioError != 0) eng::log("STORE: cannot read %s: %s", path.c_str(), std::strerror(ioError));
        // EACCES, for example, gives CannotOpen with that errno, while a failed read that leaves
        // ioError at 0 gives Unreadable.
        lastOpen_ = ioError != 0 ? OpenOutcome::CannotOpen : OpenOutcome::Unreadable;
        lastOpenError_ = ioError;
        return false;
    }
    const bool loaded = loadArchiveBytes(bytes, password);
    lastOpen_ = loaded ? OpenOutcome::Loaded : OpenOutcome::Unreadable;
    return loaded;
}

tinyxml2::XMLElement* GameDataOperate::elementForKey(const char* key) const {
    if (!key || !document_) return nullptr;
    tinyxml2::XMLElement* root = document_->FirstChildElement();
    if (!root) return nullptr;
    // A linear search over the root's direct children. With duplicate keys the first one wins for
    // reading and writing alike; later ones stay untouched.
    for (tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::strcmp(e->Name(), key) == 0) return e;
    }
    return nullptr;
}

// Null means "use the default", while "" is a real value. The pointer belongs to the tree, so use
// or copy it before the key is written or the document reset.
const char* GameDataOperate::textForKey(const char* key) const {
    tinyxml2::XMLElement* e = elementForKey(key);
    if (!e || !e->FirstChild()) return nullptr;
    const char* v = e->FirstChild()->Value();
    return v ? v : "";
}

void GameDataOperate::setTextForKey(const char* key, const std::string& text) {
    if (!key || !document_) return;
    tinyxml2::XMLElement* root = document_->FirstChildElement();
    if (!root) return;
    if (!isElementName(key)) {
        eng::log("STORE: \"%s\" cannot be a key of the data file; not written", key);
        return;
    }
    tinyxml2::XMLElement* e = elementForKey(key);
    if (!e) {
        e = document_->NewElement(key);
        root->InsertEndChild(e);
    }
    tinyxml2::XMLNode* first = e->FirstChild();
    if (first && first->ToText()) {
        const char* old = first->Value();
        // Leaves before documentChanged(), so the revision and the cached archive stay valid when
        // nothing really changed.
        if (old && text == old) return;
        first->SetValue(text.c_str());
    } else {
        // Anything but a text (say, markup an outside tool put there) gives
        // way to the value, so the element always prints back readable.
        if (first) e->DeleteChildren();
        e->InsertEndChild(document_->NewText(text.c_str()));
    }
    documentChanged();
}

bool GameDataOperate::getBoolForKey(const char* key, bool def) const {
    const char* t = textForKey(key);
    // Only the exact text "true" is true: a stored "1" or "TRUE" reads as false, not as def.
    return t ? std::strcmp(t, "true") == 0 : def;
}

int GameDataOperate::getIntegerForKey(const char* key, int def) const {
    const char* t = textForKey(key);
    return t ? eng::parseDecimalInt(t) : def;
}

int64_t GameDataOperate::getInt64ForKey(const char* key, int64_t def) const {
    const char* t = textForKey(key);
    // The default stands in only for a missing value. Text without leading digits, such as "abc",
    // reads as 0, and "12x" as 12.
    return t ? parseDecimalInt64(t) : def;
}

float GameDataOperate::getFloatForKey(const char* key, float def) const {
    return static_cast<float>(getDoubleForKey(key, def));
}

double GameDataOperate::getDoubleForKey(const char* key, double def) const {
    const char* t = textForKey(key);
    return t ? std::strtod(t, nullptr) : def;
}

std::string GameDataOperate::getStringForKey(const char* key, const std::string& def) const {
    const char* t = textForKey(key);
    return t ? std::string(t) : def;
}

void GameDataOperate::setBoolForKey(const char* key, bool value) {
    setTextForKey(key, value ? "true" : "false");
}

void GameDataOperate::setIntegerForKey(const char* key, int value) {
    setTextForKey(key, std::to_string(value));
}

void GameDataOperate::setInt64ForKey(const char* key, int64_t value) {
    setTextForKey(key, std::to_string(static_cast<long long>(value)));
}

void GameDataOperate::setFloatForKey(const char* key, float value) {
    setDoubleForKey(key, static_cast<double>(value));
}

void GameDataOperate::setDoubleForKey(const char* key, double value) {
    // Six decimals are kept: 0.1f is stored as "0.100000" and 0.0000004 as "0.000000". Writing the
    // latter over a stored 0.0 is therefore no change.
    setTextForKey(key, formatted("%f", value));
}

void GameDataOperate::setStringForKey(const char* key, const std::string& value) {
    setTextForKey(key, value);
}

std::string GameDataOperate::printedDocument() const {
    if (!document_) return std::string();
    tinyxml2::XMLPrinter printer(nullptr, false);
    document_->Print(&printer);
    // CStrSize() counts the terminating null, which must not end up in the archive entry.
    return std::string(printer.CStr(),
                       static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

bool GameDataOperate::buildArchive() {
    // The entry name is packed into the archive, so it is part of the cache test. The password
    // needs no test: both places that set it reset the document afterwards, which clears
    // cacheValid_.
    if (cacheValid_ && cachedEntryName_ == entryName_) return true;
    const std::string text = printedDocument();
    zipUtility zip;
    if (!zip.createZipFile(std::string(), password_)) return false;
    bool added = zip.addFileToZipWithMemory(text.data(), text.size(), entryName_);
    bool closed = zip.closeZipFile();
    if (!added || !closed) return false;
    // Read only after the close, because a zip's central directory is written at its end. The
    // failure return above leaves the earlier cache as it was, still matching its own entry name.
    cachedArchive_ = zip.archiveBytes();
    cachedEntryName_ = entryName_;
    cacheValid_ = true;
    return true;
}

void GameDataOperate::reportWriteFault(const std::string& path, int kind) {
    // insert() reports false for a kind already in the set. With EACCES, EACCES, ENOSPC in a row,
    // the first and third are logged. kArchiveFault is negative, so it can't collide with an
    // errno.
    if (!reportedFaults_.insert(kind).second) return;
    eng::log("fail save to zip file");
    if (kind == kArchiveFault) {
        eng::log("STORE: the archive for %s could not be made", path.c_str());
    } else {
        eng::log("STORE: cannot write %s: %s", path.c_str(), std::strerror(kind));
    }
}

bool GameDataOperate::writeArchiveTo(const std::string& path) {
    // Leaves before the observer call, so a refused write without a root is not reported as an
    // attempt.
    if (!hasRootElement()) return false;
    int error = 0;
    bool ok = false;
    if (!buildArchive()) {
        reportWriteFault(path, kArchiveFault);
    } else if (!replaceFileAtomically(path, cachedArchive_, durable_, &error)) {
        reportWriteFault(path, error);
    } else {
        ok = true;
        reportedFaults_.clear();
    }
    if (writeObserver_) writeObserver_(path, ok);
    return ok;
}

bool GameDataOperate::flush() {
    return writeArchiveTo(targetPath_);
}

bool GameDataOperate::saveFileTo(const std::string& path) {
    std::string previousTarget = std::exchange(targetPath_, path);
    // Must be set before flush(), as buildArchive() packs under this name:
    // "/d/GameData_1_1_0_4.xml" gets the entry "GameData_1_1_0_4.xml".
    std::string previousEntry = std::exchange(entryName_, afterLastSlash(path));
    if (flush()) return true;
    // Later flushes keep going where writing last worked: a path that cannot
    // be written (a folder under that name, say) must not swallow them all.
    targetPath_ = std::move(previousTarget);
    // Restored along with the path. If the archive was already built under the new name, the name
    // test in buildArchive() makes the next flush pack it again.
    entryName_ = std::move(previousEntry);
    return false;
}

#pragma once
// The player's key/value document: an XML document kept in memory and stored
// as a password-protected zip archive holding the printed document as its one
// entry. The format is fixed (files written by every earlier version must
// stay readable):
//
//   <?1.0?>
//   <Root>
//       <key>value</key>
//   </Root>
//
// Setters change only the document in memory; flush() or saveFileTo() write
// it. Every write replaces the archive whole (DataFileWriter.h). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/Ref.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

class GameDataOperate : public eng::Ref {
public:
    GameDataOperate();
    ~GameDataOperate() override;
    // Autoreleased.
    static GameDataOperate* create();

    // What the last openFileWithAppID found.
    enum class OpenOutcome {
        Loaded,      // the archive's document
        NoFile,      // nothing at the path (ENOENT): a fresh default document
        Unreadable,  // bytes that hold no document, or no regular file at all
        CannotOpen,  // the open or a read failed (EACCES, EIO, ...): nothing known of the file
    };

    // Loads the archive at path (a full path with at least one "/") with the
    // password, retrying without one. No file at path (ENOENT and nothing
    // else) gives a fresh default document and true. A file that cannot be
    // read, or cannot even be opened, gives false and an empty document (no
    // root element), which no setter and no flush will touch; lastOpen()
    // tells the two apart. The open never blocks on a FIFO. The third
    // argument is kept for callers and has no effect.
    bool openFileWithAppID(const std::string& path, const std::string& password, bool flag = false);
    OpenOutcome lastOpen() const { return lastOpen_; }
    // The errno of a CannotOpen (0 otherwise).
    int lastOpenError() const { return lastOpenError_; }
    // The loading steps on archive bytes already in memory; the target path is
    // left as it is.
    bool loadArchiveBytes(const std::string& bytes, const std::string& password);

    // A new document with only the "1.0" declaration and an empty "Root".
    bool createDefaultXMLDoc();

    // Writes the document to the target path; true when it was written. Does
    // nothing (false) when there is no document or it has no root element
    // (that is a load that failed, and writing it would replace a file with
    // nothing). Logs "fail save to zip file" when the archive cannot be made
    // or written: once per kind of fault (the archive, or the file system's
    // reason) until a write succeeds again, so a folder that stays unwritable
    // does not fill the log.
    bool flush();
    // Makes path the target (entry name: the part after its last "/") and
    // flushes. When that write fails the target stays where it was, so later
    // flushes still reach a file that can be written.
    bool saveFileTo(const std::string& path);
    // Writes the document to path under the current entry name without moving
    // the target. False (and "fail save to zip file") when nothing was written.
    bool writeArchiveTo(const std::string& path);

    // Readers: the key's value, or def when the key has no element or the
    // element has no child node. A null key reads as def.
    bool getBoolForKey(const char* key, bool def) const;
    int getIntegerForKey(const char* key, int def) const;
    // Whole numbers past 32 bits (times in seconds beyond 2038); the same
    // decimal text the int writer gives for values an int holds.
    int64_t getInt64ForKey(const char* key, int64_t def) const;
    float getFloatForKey(const char* key, float def) const;
    double getDoubleForKey(const char* key, double def) const;
    std::string getStringForKey(const char* key, const std::string& def) const;

    // Writers: "true"/"false", "%d" (and "%lld"), "%f", the text itself. A null key, a key
    // that is no XML element name, or a document without root changes nothing;
    // nor does writing the text a key already holds (revision() stays).
    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setInt64ForKey(const char* key, int64_t value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    // A regular file is at path (a stat: never opens it).
    bool isFileExist(const std::string& path) const;

    // Called after every archive write attempt with its path and outcome
    // (tests and diagnostics).
    using WriteObserver = std::function<void(const std::string& path, bool ok)>;
    void setWriteObserver(WriteObserver observer) { writeObserver_ = std::move(observer); }

    // Sync every archive write to the disk (DataFileWriter.h); off by default.
    void setDurableWrites(bool on) { durable_ = on; }

    // Counts the changes of the document (loads and writers that changed a
    // text), so a caller can tell whether a write changed anything.
    uint64_t revision() const { return revision_; }

    bool hasRootElement() const;
    // The printed document ("" without a document).
    std::string printedDocument() const;
    const std::string& targetPath() const { return targetPath_; }
    const std::string& entryName() const { return entryName_; }

private:
    std::unique_ptr<tinyxml2::XMLDocument> document_;
    std::string entryName_;
    std::string targetPath_;
    std::string password_;

    // The archive of the current document under one entry name, kept until the
    // document changes: one setter writes the same bytes to several paths.
    std::string cachedArchive_;
    std::string cachedEntryName_;
    bool cacheValid_ = false;
    bool durable_ = false;
    OpenOutcome lastOpen_ = OpenOutcome::NoFile;
    int lastOpenError_ = 0;
    uint64_t revision_ = 0;
    WriteObserver writeObserver_;
    // Kinds of write fault logged since the last write that worked (an errno,
    // or kArchiveFault).
    std::set<int> reportedFaults_;
    static constexpr int kArchiveFault = -1;

    void resetDocument();
    void documentChanged() {
        cacheValid_ = false;
        ++revision_;
    }
    void reportWriteFault(const std::string& path, int kind);
    tinyxml2::XMLElement* elementForKey(const char* key) const;
    const char* textForKey(const char* key) const;
    void setTextForKey(const char* key, const std::string& text);
    bool parseEntry(const std::string& bytes, const std::string& password);
    bool buildArchive();
    bool keepPrintable();
};

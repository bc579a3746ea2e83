/*
 * Gives tests control over what lies outside their own objects: temporary directories, child
 * processes, the log sink, archives and the autorelease pool. Directories and log capture are tied
 * to object lifetime, so their destructors undo what the constructors did. The other helpers
 * report failure through their return value, and a gtest listener at the end hooks itself in
 * without a call from any test.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/FileUtils.h"
#include "engine/Ref.h"

namespace testing_support {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the X characters in place, so path_ is
    // copied from templ after the call.
    std::string templ = std::string(base && *base ? base : "/tmp") + "/tovrana-test-XXXXXX";
    if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Gives the owner full rights again first, since a test may have made the directory read-only,
    // which would block the removal. The error_code forms keep filesystem errors from throwing out
    // of the destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
}

ChildRun runChild(const std::string& commandLine) {
    ChildRun r;
    FILE* p = popen(("timeout 120 " + commandLine + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    // The output is read to its end before pclose waits, as a child blocked on a full pipe would
    // never exit.
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = pclose(p);
    // A child stopped by the time limit shows up as 124, the exit status of timeout itself, not as
    // -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

LogCapture::LogCapture() : lines_(std::make_shared<std::vector<std::string>>()) {
    // The sink holds the shared list rather than this object, so a copy of the sink that outlives
    // the capture still writes to valid memory.
    auto lines = lines_;
    previous_ = eng::setLogSink([lines](const std::string& l) { lines->push_back(l); });
}

LogCapture::~LogCapture() {
    // Puts back the sink found at construction, so nested captures must end in reverse order.
    eng::setLogSink(previous_);
}

bool LogCapture::contains(const std::string& fragment) const {
    return count(fragment) > 0;
}

// Counts matching lines, not matches: a line with the fragment twice adds one.
size_t LogCapture::count(const std::string& fragment) const {
    size_t n = 0;
    for (const auto& l : *lines_)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

bool zipFolder(const std::string& dir, const std::string& zipPath, const std::string& prefix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::recursive_directory_iterator it(dir, ec), end;
    // Checked before zip_open, so an unreadable dir leaves an existing file at zipPath alone.
    if (ec) return false;
    int code = 0;
    zip_t* z = zip_open(zipPath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) return false;
    size_t added = 0;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        if (it->is_directory() && name == "CMakeFiles") {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || name == "cmake_install.cmake") continue;
        const std::string rel = fs::relative(it->path(), dir).string();
        // libzip reads the file's contents in zip_close, so the files must stay in place until
        // then. The range 0, -1 means the whole file.
        zip_source_t* src = zip_source_file(z, it->path().c_str(), 0, -1);
        if (!src || zip_file_add(z, (prefix + rel).c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
            // The archive owns a source only once zip_file_add succeeds; until then it must be
            // freed here.
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
        ++added;
    }
    // A failed increment also ends the iteration, so the loop can stop without reaching its own
    // check.
    if (ec) {
        zip_discard(z);
        return false;
    }
    return zip_close(z) == 0 && added > 0;
}

std::string assetDir() {
    // A non-empty environment variable wins over the path compiled in, and the empty string is
    // left when there is neither.
    const char* d = std::getenv("TOVRANA_ASSETS");
    if (d && *d) return d;
#ifdef TOVRANA_TEST_ASSET_DIR
    return TOVRANA_TEST_ASSET_DIR;
#else
    return "";
#endif
}

std::string sourceDir() {
    const char* d = std::getenv("TOVRANA_SOURCE");
    if (d && *d) return d;
#ifdef TOVRANA_TEST_SOURCE_DIR
    return TOVRANA_TEST_SOURCE_DIR;
#else
    return "";
#endif
}

bool writeStringPlist(const std::string& path, const std::map<std::string, std::string>& values) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    // Keys and values are inserted as they are, so they must already be valid XML text.
    for (const auto& [k, v] : values) xml += "  <key>" + k + "</key><string>" + v + "</string>\n";
    xml += "</dict>\n</plist>\n";
    return eng::FileUtils::writeFile(path, xml);
}

}  // namespace testing_support

namespace {
// Factory functions hand objects to the autorelease pool, which the director
// drains once a frame. Tests that make such objects outside a frame would
// otherwise keep them until exit; drain after every test so leak checking
// sees only real leaks, and so one test's objects never reach the next.
class PoolDrainer : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { eng::AutoreleasePool::current().drain(); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { eng::AutoreleasePool::current().drain(); }
};

// Initialising this constant runs the lambda, which registers the listener. Append hands it over
// to gtest, which deletes it.
const bool g_poolDrainerInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PoolDrainer);
    return true;
}();
}  // namespace

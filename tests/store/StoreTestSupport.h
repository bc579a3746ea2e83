#pragma once
// Header-only helpers shared by the store tests: building archives the way other tools
// would, reading files whole, and a manager fixture on a fresh directory.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "TestSupport.h"
#include "store/GameDataMananger.h"
#include "store/GameDataOperate.h"
#include "store/zipUtility.h"

namespace store_test {

inline const std::string kAppId = GameDataSettings::defaultAppId();

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
// An archive holding text as its one entry.
std::string archiveOf(const std::string& text, const std::string& password,
                      const std::string& entry = "e.xml");
// A data file at path holding the one key "coins" with the given value.
void writeRecord(const std::string& path, int coins, const std::string& password = kAppId);
// The "coins" value a fresh load of path gives (-1 when it does not load).
int coinsIn(const std::string& path);
// Names of the regular files in dir, hidden ones included.
std::set<std::string> filesIn(const std::string& dir);
// A regular file is at path.
inline bool isFileExistAt(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
// Runs a shell command; its exit status.
int shell(const std::string& command);
bool haveCommand(const char* name);

// A clean manager on its own directory; quiet logs.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Builds the manager (opening the data files) with the given app version.
    GameDataMananger& open(const std::string& version = "1.0");
    // Forgets the manager, as a new launch would.
    void relaunch() { GameDataMananger::resetForTesting(); }
    std::string path(const std::string& name) const { return dir_.file(name); }

    testing_support::TempDir dir_;
    testing_support::LogCapture log_;
};

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string archiveOf(const std::string& text, const std::string& password, const std::string& entry) {
    zipUtility zip;
    EXPECT_TRUE(zip.createZipFile("", password));
    EXPECT_TRUE(zip.addFileToZipWithMemory(text.data(), text.size(), entry));
    EXPECT_TRUE(zip.closeZipFile());
    return zip.archiveBytes();
}

inline void writeRecord(const std::string& path, int coins, const std::string& password) {
    GameDataOperate doc;
    ASSERT_TRUE(doc.createDefaultXMLDoc());
    doc.setIntegerForKey("coins", coins);
    std::string saved = doc.printedDocument();
    writeBytes(path, archiveOf(saved, password));
}

inline int coinsIn(const std::string& path) {
    GameDataOperate doc;
    if (!doc.openFileWithAppID(path, kAppId)) return -1;
    return doc.getIntegerForKey("coins", -1);
}

inline std::set<std::string> filesIn(const std::string& dir) {
    std::set<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            struct stat st;
            std::string n = e->d_name;
            if (::lstat((dir + "/" + n).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.insert(n);
        }
        ::closedir(d);
    }
    return names;
}

inline int shell(const std::string& command) {
    return std::system(command.c_str());
}

inline bool haveCommand(const char* name) {
    return shell(std::string("command -v ") + name + " >/dev/null 2>&1") == 0;
}

inline void StoreFixture::SetUp() {
    GameDataMananger::resetForTesting();
}

inline void StoreFixture::TearDown() {
    GameDataMananger::resetForTesting();
}

inline GameDataMananger& StoreFixture::open(const std::string& version) {
    GameDataSettings s;
    s.appVersion = version;
    s.dataDir = dir_.path();
    GameDataMananger::configure(s);
    return *GameDataMananger::sharedGameDataMananger();
}

}  // namespace store_test

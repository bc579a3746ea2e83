// Packaged assets read from a zip archive through the file utilities' search
// paths: the loaders find sheets, textures, fonts and property lists as they
// find them in a folder, and a damaged archive or entry is one log line and
// the same failed load as a missing file.
#include "engine/AssetArchive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include "TestSupport.h"
#include "engine/BMFont.h"
#include "engine/FileUtils.h"
#include "engine/Plist.h"
#include "engine/ResourceFixtures.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using namespace eng;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// A zip of the given files (stored, so a test can find and change their bytes).
void writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files) {
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const auto& f : files) {
        zip_source_t* src = zip_source_buffer(z, f.second.data(), f.second.size(), 0);
        zip_int64_t i = zip_file_add(z, f.first.c_str(), src, 0);
        ASSERT_GE(i, 0);
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

std::string fileText(const std::string& path) {
    std::string s;
    FileUtils::readFile(path, s);
    return s;
}

struct ArchiveTest : ::testing::Test {
    TempDir dir;
    void SetUp() override { FileUtils::instance().reset(); }
    void TearDown() override {
        SpriteFrameCache::instance().removeSpriteFrames();
        BMFont::removeUnusedFonts();
        TextureCache::instance().removeAllTextures();
        FileUtils::instance().reset();
        AutoreleasePool::current().drain();
    }
    // The fixtures' sheet, font and a property list, written to a folder and
    // packed from there under "assets/".
    std::string packAssets() {
        std::string src = dir.file("src");
        FileUtils::createDirectories(src);
        fixtures::writeSheet(src, "sheet", {{"a.png", "{{0,0},{8,8}}", "", false, ""}});
        fixtures::writeFont(src, "digits");
        testing_support::writeStringPlist(src + "/list.plist", {{"k", "v"}});
        std::vector<std::pair<std::string, std::string>> files;
        for (const char* f : {"sheet.plist", "sheet.pvr.ccz", "digits.fnt", "digits.png", "list.plist"})
            files.push_back({std::string("assets/") + f, fileText(src + "/" + f)});
        std::string zip = dir.file("game.apk");
        writeZip(zip, files);
        return zip;
    }
};

TEST_F(ArchiveTest, LoadersReadSheetsFontsAndListsFromAFolderInsideTheArchive) {
    std::string zip = packAssets();
    LogCapture log;
    FileUtils::instance().addSearchPath(zip + "/assets");
    EXPECT_EQ(FileUtils::instance().fullPathForFilename("list.plist"), zip + "/assets/list.plist");
    EXPECT_TRUE(FileUtils::isFileExist(zip + "/assets/digits.fnt"));
    EXPECT_FALSE(FileUtils::isFileExist(zip + "/digits.fnt"));  // outside the folder
    EXPECT_FALSE(FileUtils::isFileExist(zip + "/assets"));      // a folder is no file

    ASSERT_NE(readPlistDictionary("list.plist")->stringForKey("k"), nullptr);
    EXPECT_EQ(readPlistDictionary("list.plist")->stringForKey("k")->getCString(), std::string("v"));
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist"));
    SpriteFrame* frame = SpriteFrameCache::instance().findSpriteFrame("a.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture()->getPixelsWide(), 64u);
    BMFont* font = BMFont::load("digits.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST_F(ArchiveTest, DamagedArchivesAndEntriesAreOneLineAndAFailedLoad) {
    std::string zip = packAssets();
    std::string bytes = fileText(zip);

    // No zip at all, and a zip cut short: the archive holds nothing.
    for (const std::string& broken :
         {std::string("not a zip archive at all"), bytes.substr(0, bytes.size() / 2)}) {
        FileUtils::instance().reset();
        FileUtils::writeFile(dir.file("bad.apk"), broken);
        LogCapture log;
        FileUtils::instance().addSearchPath(dir.file("bad.apk") + "/assets");
        EXPECT_EQ(log.count("FILES: \"" + dir.file("bad.apk") + "\" is no zip archive"), 1u);
        EXPECT_EQ(TextureCache::instance().addImage("digits.png"), nullptr);
        EXPECT_EQ(log.count("digits.png"), 1u);
    }

    // An entry whose data is longer than the archive's directory says: the
    // declared size of the stored texture made one byte smaller, in its local
    // header and in the directory.
    const std::string name = "assets/digits.png";
    const uint32_t size = uint32_t(fileText(dir.file("src/digits.png")).size());
    auto patchSize = [&](const char* signature, size_t sizeAt, size_t nameLengthAt, size_t nameAt) {
        for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
            size_t nameLength = uint8_t(bytes[at + nameLengthAt]) | uint8_t(bytes[at + nameLengthAt + 1])
                                                                        << 8;
            if (bytes.compare(at + nameAt, nameLength, name) != 0) continue;
            uint32_t smaller = size - 1;
            for (int i = 0; i < 4; ++i) bytes[at + sizeAt + i] = char(smaller >> (8 * i));
            return true;
        }
        return false;
    };
    ASSERT_TRUE(patchSize("PK\x03\x04", 22, 26, 30));  // local header: uncompressed size
    ASSERT_TRUE(patchSize("PK\x01\x02", 24, 28, 46));  // central directory: uncompressed size
    FileUtils::instance().reset();
    FileUtils::writeFile(zip, bytes);
    LogCapture log;
    FileUtils::instance().addSearchPath(zip + "/assets");
    std::string out = "untouched", why;
    EXPECT_FALSE(FileUtils::readFile(zip + "/assets/digits.png", out, 1u << 20, &why));
    EXPECT_EQ(out, "untouched");
    EXPECT_NE(why.find(zip + ": entry \"assets/digits.png\": "), std::string::npos) << why;
    EXPECT_EQ(TextureCache::instance().addImage("digits.png"), nullptr);
    EXPECT_EQ(log.count("digits.png"), 1u);
    // The font that needs it fails as it does without its page.
    EXPECT_EQ(BMFont::load("digits.fnt"), nullptr);
    // A missing entry: the loader's own line, as for a folder.
    EXPECT_EQ(TextureCache::instance().addImage("gone.png"), nullptr);
    EXPECT_EQ(log.count("gone.png"), 1u);
    // The other entries still read.
    EXPECT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist"));
    // An entry declared larger than a reader takes is not read.
    EXPECT_FALSE(FileUtils::readFile(zip + "/assets/list.plist", out, 10, &why));
    EXPECT_NE(why.find("larger than 10 bytes"), std::string::npos) << why;
}

}  // namespace

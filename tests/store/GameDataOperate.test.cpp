/*
 * Checks the key and value document that is kept as XML text in one zip entry, usually encrypted
 * with the app id as password. A document first needs a root, from openFileWithAppID() or
 * createDefaultXMLDoc(); setters then change it in memory and flush() writes it to the current
 * target, which saveFileTo() moves. The tests compare the printed text and the archive on disk,
 * feed in damaged archives, and exchange files with the Info-ZIP tools. The last one uses
 * zipUtility directly to check where extraction may write.
 */
#include "store/GameDataOperate.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "StoreTestSupport.h"
#include "TestSupport.h"
#include "store/zipUtility.h"

using namespace store_test;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// doc_ is declared last and so destroyed first, while the folder and the log capture still exist.
class DocumentTest : public ::testing::Test {
protected:
    TempDir dir_;
    LogCapture log_;
    GameDataOperate doc_;
};

}  // namespace

TEST_F(DocumentTest, MissingFileGivesEmptyDefaultDocument) {
    // A missing file counts as success, as on a first launch: the document gets an empty root, and
    // the getters return the caller's defaults.
    ASSERT_TRUE(doc_.openFileWithAppID(dir_.file("none.xml"), kAppId));
    EXPECT_EQ(doc_.printedDocument(), "<?1.0?>\n<Root/>\n");
    EXPECT_EQ(doc_.getIntegerForKey("coins", 77), 77);
    EXPECT_EQ(doc_.getStringForKey("name", "x"), "x");
    EXPECT_TRUE(doc_.getBoolForKey("flag", true));
}

TEST_F(DocumentTest, PrintsKeysInFirstWrittenOrderWithEachValueForm) {
    ASSERT_TRUE(doc_.createDefaultXMLDoc());
    doc_.setIntegerForKey("coins", -12);
    doc_.setDoubleForKey("ratio", 0.5);
    doc_.setFloatForKey("speed", 1.25f);
    doc_.setBoolForKey("music", false);
    doc_.setStringForKey("reels", "a<b>&c");
    doc_.setIntegerForKey("coins", 40);  // rewritten in place, not appended
    // Floating values print with six decimals, flags as words, and the markup characters as
    // entities. The -12 is gone and 40 stands in its place: a second coins element would leave two
    // values for one key.
    EXPECT_EQ(doc_.printedDocument(),
              "<?1.0?>\n<Root>\n"
              "    <coins>40</coins>\n"
              "    <ratio>0.500000</ratio>\n"
              "    <speed>1.250000</speed>\n"
              "    <music>false</music>\n"
              "    <reels>a&lt;b&gt;&amp;c</reels>\n"
              "</Root>\n");
    EXPECT_EQ(doc_.getIntegerForKey("coins", 0), 40);
    EXPECT_DOUBLE_EQ(doc_.getDoubleForKey("ratio", 0), 0.5);
    EXPECT_FLOAT_EQ(doc_.getFloatForKey("speed", 0), 1.25f);
    EXPECT_FALSE(doc_.getBoolForKey("music", true));
    EXPECT_EQ(doc_.getStringForKey("reels", ""), "a<b>&c");
}

TEST_F(DocumentTest, ReadsTextsTheWayEarlierVersionsWroteThem) {
    const std::string text =
        "<?1.0?>\n<Root>\n    <a>1</a>\n    <b>TRUE</b>\n    <c>true</c>\n    <n>  42abc</n>\n"
        "    <z>abc</z>\n    <e></e>\n</Root>\n";
    const std::string path = dir_.file("GameData_1_0_0_0.xml");
    writeBytes(path, archiveOf(text, kAppId));
    ASSERT_TRUE(doc_.openFileWithAppID(path, kAppId));
    // The flags are asked for with the opposite of the expected result as default, so a getter
    // that fell back to its default would be noticed.
    EXPECT_FALSE(doc_.getBoolForKey("a", true));  // only "true" is true
    EXPECT_FALSE(doc_.getBoolForKey("b", true));
    EXPECT_TRUE(doc_.getBoolForKey("c", false));
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // 42abc" gives 42.
    EXPECT_EQ(doc_.getIntegerForKey("n", 0), 42);
    // Text without a leading number reads as 0, not as the default 9. The default is for a key
    // with no text at all.
    EXPECT_EQ(doc_.getIntegerForKey("z", 9), 0);
    EXPECT_EQ(doc_.getIntegerForKey("e", 9), 9);  // element without a child node
    std::string reprinted = text;
    // The empty element is the one difference in print: its 7 characters become <e/>. The other
    // texts, odd case and blanks included, must come back unchanged although the getters read them
    // differently.
    reprinted.replace(reprinted.find("<e></e>"), 7, "<e/>");
    EXPECT_EQ(doc_.printedDocument(), reprinted);
}

// The reader takes some damaged texts; what it kept must print back into a
// file that loads again, or the next launch would lose the whole record.
TEST_F(DocumentTest, DamagedTextThatLoadsSavesBackReadable) {
    const std::string path = dir_.file("GameData_1_0_0_0.xml");
    writeBytes(path,
               archiveOf("<?1.0?>\n<Root>\n    <coins>12</coins>\n</Root>\nloose|text</stray>\n", kAppId));
    // The loose text and the closing tag without an opening one follow </Root>, and the open still
    // succeeds.
    ASSERT_TRUE(doc_.openFileWithAppID(path, kAppId));
    doc_.setIntegerForKey("coins", 13);
    doc_.flush();
    EXPECT_EQ(coinsIn(path), 13);
}

TEST_F(DocumentTest, NullAndUnusableKeysChangeNothing) {
    ASSERT_TRUE(doc_.createDefaultXMLDoc());
    // Keys become element names, so null, an empty text, a blank inside or a leading digit cannot
    // be used. The whole print is compared, so even an empty element left behind would show.
    const std::string before = doc_.printedDocument();
    doc_.setIntegerForKey(nullptr, 1);
    doc_.setIntegerForKey("two words", 1);
    doc_.setIntegerForKey("1st", 1);
    doc_.setStringForKey("", "x");
    EXPECT_EQ(doc_.printedDocument(), before);
    EXPECT_EQ(doc_.getIntegerForKey(nullptr, 5), 5);
}

TEST_F(DocumentTest, SaveFileToMovesTheTargetAndTheEntryName) {
    ASSERT_TRUE(doc_.openFileWithAppID(dir_.file("first.xml"), kAppId));
    doc_.setIntegerForKey("coins", 1);
    doc_.flush();
    // From here on flush() writes to second.xml, and first.xml keeps the 1 saved before the move.
    doc_.saveFileTo(dir_.file("second.xml"));
    doc_.setIntegerForKey("coins", 2);
    doc_.flush();
    EXPECT_EQ(coinsIn(dir_.file("first.xml")), 1);
    EXPECT_EQ(coinsIn(dir_.file("second.xml")), 2);
    // The entry inside the archive is named after the target file, so it has to change together
    // with it.
    EXPECT_EQ(doc_.entryName(), "second.xml");
    zipUtility zip;
    ASSERT_TRUE(zip.unzipOpenFile(dir_.file("second.xml"), kAppId));
    std::string entry;
    ASSERT_TRUE(zip.unzipFileToMemory(entry));
    // The archive must hold exactly the printed text, so whatever printedDocument() shows
    // elsewhere in these tests is what lands on disk.
    EXPECT_EQ(entry, doc_.printedDocument());
}

TEST_F(DocumentTest, WritesLeaveNoTemporaryBehind) {
    ASSERT_TRUE(doc_.openFileWithAppID(dir_.file("d.xml"), kAppId));
    doc_.setIntegerForKey("coins", 3);
    doc_.flush();
    // The first flush creates the file and this one replaces it; neither way may leave a second
    // name in the folder.
    doc_.flush();
    EXPECT_EQ(filesIn(dir_.path()), (std::set<std::string>{"d.xml"}));
}

TEST_F(DocumentTest, ArchiveWithoutPasswordLoads) {
    const std::string path = dir_.file("plain.xml");
    writeBytes(path, archiveOf("<?1.0?>\n<Root>\n    <coins>9</coins>\n</Root>\n", ""));
    // A password is passed although the entry is not encrypted; that must not make the open fail.
    ASSERT_TRUE(doc_.openFileWithAppID(path, kAppId));
    EXPECT_EQ(doc_.getIntegerForKey("coins", 0), 9);
}

// Damaged or foreign files: each gives failure and one clear line, leaves the
// document without root (so no setter or flush touches it) and the file as it was.
TEST_F(DocumentTest, BadArchivesFailCleanlyAndLoseNothing) {
    const std::string good = archiveOf("<?1.0?>\n<Root>\n    <coins>5</coins>\n</Root>\n", kAppId);
    std::string hugeEntry = archiveOf("<Root/>", "");
    // Claim 2 GiB uncompressed in the local header and the central directory.
    for (size_t at = 0; (at = hugeEntry.find("PK", at)) != std::string::npos; at += 2) {
        // The uncompressed size stands at offset 22 of a local header and at 24 of a central
        // entry, which has two more bytes in front for the version that made it. The value is
        // little-endian, 0x80000000, and contains zero bytes, so its length is given.
        if (hugeEntry.compare(at, 4, "PK\x03\x04") == 0) hugeEntry.replace(at + 22, 4, "\x00\x00\x00\x80", 4);
        if (hugeEntry.compare(at, 4, "PK\x01\x02") == 0) hugeEntry.replace(at + 24, 4, "\x00\x00\x00\x80", 4);
    }
    std::string unknownMethod = archiveOf("<Root/>", "");
    for (size_t at = 0; (at = unknownMethod.find("PK", at)) != std::string::npos; at += 2) {
        // The compression method stands at offset 10 of a central entry, and 0x61 is the 97
        // expected in the log. The local header keeps the real method, so the central directory
        // alone must lead to the refusal.
        if (unknownMethod.compare(at, 4, "PK\x01\x02") == 0) unknownMethod.replace(at + 10, 2, "\x61\x00", 2);
    }
    // An end record on its own is a valid archive with no entries. The length has to be passed, as
    // the string would otherwise stop at the first zero byte.
    const std::string emptyZip("PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);
    // The bytes are a std::string because archives contain zero bytes; line is a part of the log
    // text expected for that case. The huge entry really holds the 7 characters of <Root/>, so it
    // is refused for the size it claims.
    struct Case {
        const char* name;
        std::string bytes;
        const char* line;
    } cases[] = {
        {"not a zip", "just some text, no archive", "not a readable zip archive"},
        {"truncated", good.substr(0, good.size() / 2), "not a readable zip archive"},
        {"wrong password", archiveOf("<?1.0?>\n<Root/>\n", "other"), "error unzip fail file"},
        {"no entry", emptyZip, "error uncompress zip file"},
        {"entry without root", archiveOf("<?1.0?>\nno markup here", kAppId), "no readable document"},
        {"huge entry", hugeEntry, "more than the 1048576 allowed"},
        {"empty file", "", "error uncompress zip file"},
        {"unknown compression method", unknownMethod, "compression method 97"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_.file("GameData_1_0_0_3.xml");
        writeBytes(path, c.bytes);
        log_.clear();
        // A new document for each case, so that a root from an earlier one cannot hide a failed
        // open.
        GameDataOperate doc;
        EXPECT_FALSE(doc.openFileWithAppID(path, kAppId));
        EXPECT_TRUE(log_.contains(c.line)) << "log: " << ::testing::PrintToString(log_.lines());
        EXPECT_FALSE(doc.hasRootElement());
        // Without a root the setter stores nothing and flush() leaves the file alone. Otherwise a
        // record that failed to load would be overwritten by one holding only coins.
        doc.setIntegerForKey("coins", 1);
        doc.flush();
        EXPECT_EQ(readBytes(path), c.bytes);
        EXPECT_FALSE(log_.contains("fail save to zip file"));
    }
}

TEST_F(DocumentTest, DirectoryInPlaceOfTheFileFailsCleanly) {
    const std::string path = dir_.file("GameData_1_0_0_3.xml");
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    EXPECT_FALSE(doc_.openFileWithAppID(path, kAppId));
    EXPECT_TRUE(log_.contains("is not a regular file"));
    // The failed open left no root. With this one the setter works again, and flush() goes to the
    // path of the failed open, where the directory stands.
    ASSERT_TRUE(doc_.createDefaultXMLDoc());
    doc_.setIntegerForKey("coins", 1);
    doc_.flush();  // cannot replace a directory
    EXPECT_TRUE(log_.contains("fail save to zip file"));
    // A failed write must not cost the value in memory.
    EXPECT_EQ(doc_.getIntegerForKey("coins", 0), 1);
}

// --- Info-ZIP as the peer ---

TEST_F(DocumentTest, InfoZipReadsWhatWeWrite) {
    if (!haveCommand("unzip")) GTEST_SKIP() << "unzip not installed (scripts/setup.sh)";
    const std::string path = dir_.file("GameData_1_0_0_3.xml");
    ASSERT_TRUE(doc_.openFileWithAppID(path, kAppId));
    doc_.setIntegerForKey("coins", 1234);
    doc_.setStringForKey("class_game_states", "1,2,3;4");
    doc_.flush();
    // The entry has the same name as the archive, so it is unpacked into its own folder, out, to
    // keep the two apart.
    ASSERT_EQ(shell("cd " + dir_.path() + " && unzip -qq -P " + kAppId + " -d out GameData_1_0_0_3.xml"), 0);
    EXPECT_EQ(readBytes(dir_.file("out/GameData_1_0_0_3.xml")), doc_.printedDocument());
    if (haveCommand("zipinfo")) {
        const std::string info = dir_.file("info.txt");
        ASSERT_EQ(shell("zipinfo -v " + path + " > " + info), 0);
        const std::string text = readBytes(info);
        // Pairs of a label in the zipinfo report and a text expected on its line. Together they
        // fix the form of the archive: one deflated entry without extra field, file attributes or
        // comment.
        const std::pair<const char*, const char*> facts[] = {
            {"central directory contains", "1 entry"},
            {"compression method:", "deflated"},
            {"compression sub-type (deflation):", "maximum"},
            {"file security status:", "encrypted"},
            {"length of extra field:", "0 bytes"},
            {"non-MSDOS external file attributes:", "000000 hex"},
            {"MS-DOS file attributes (00 hex):", "none"},
            {"apparent file type:", "binary"},  // internal attributes 0
            {"There is no", "file comment"},
        };
        for (const auto& [key, value] : facts) {
            // Cuts from the label to the end of its line, so that a value further down cannot
            // satisfy the check. A missing label stops the test; a wrong value lets the remaining
            // facts be compared too.
            size_t at = text.find(key);
            ASSERT_NE(at, std::string::npos) << key << "\n" << text;
            const std::string line = text.substr(at, text.find('\n', at) - at);
            EXPECT_NE(line.find(value), std::string::npos) << line;
        }
    }
    // And it really is encrypted: no password, no data.
    EXPECT_NE(shell("cd " + dir_.path() + " && unzip -qq -P wrong -p GameData_1_0_0_3.xml >/dev/null 2>&1"),
              0);
}

TEST_F(DocumentTest, LoadsWhatInfoZipWrites) {
    if (!haveCommand("zip")) GTEST_SKIP() << "zip not installed (scripts/setup.sh)";
    writeBytes(dir_.file("doc.xml"),
               "<?1.0?>\n<Root>\n    <coins>321</coins>\n    <MusicFlag>false</MusicFlag>\n</Root>\n");
    ASSERT_EQ(shell("cd " + dir_.path() + " && zip -qq -9 -P " + kAppId +
                    " locked.zip doc.xml && zip -qq -9 open.zip doc.xml"),
              0);
    for (const char* name : {"locked.zip", "open.zip"}) {
        SCOPED_TRACE(name);
        GameDataOperate doc;
        // Both archives are opened with the same password, needed or not. Their entry is called
        // doc.xml, unlike the archives, so loading must not depend on the two names matching.
        ASSERT_TRUE(doc.openFileWithAppID(dir_.file(name), kAppId));
        EXPECT_EQ(doc.getIntegerForKey("coins", 0), 321);
        EXPECT_FALSE(doc.getBoolForKey("MusicFlag", true));
    }
    GameDataOperate doc;
    // The same locked archive that loaded above fails with another password, so the success there
    // came from decrypting it.
    EXPECT_FALSE(doc.openFileWithAppID(dir_.file("locked.zip"), "not-the-id"));
}

TEST_F(DocumentTest, ExtractionStaysInItsDirectory) {
    const std::string source = dir_.file("note.txt");
    writeBytes(source, "hello");
    zipUtility writer;
    ASSERT_TRUE(writer.createZipFile(dir_.file("plain.zip"), ""));
    ASSERT_TRUE(writer.addFileToZip(source, "copy.txt"));
    ASSERT_TRUE(writer.closeZipFile());
    zipUtility reader;
    ASSERT_TRUE(reader.unzipOpenFile(dir_.file("plain.zip"), ""));
    // The ordinary case comes first: copy.txt lands beside its archive. This shows that extraction
    // works, so the refusal below is due to the entry's name.
    ASSERT_TRUE(reader.unzipFile(dir_.file("plain.zip"), true));
    EXPECT_EQ(readBytes(dir_.file("copy.txt")), "hello");

    ASSERT_TRUE(writer.createZipFile(dir_.file("evil.zip"), ""));
    // The entry name climbs one level up; joined to the folder, it would put the file outside of
    // it.
    ASSERT_TRUE(writer.addFileToZipWithMemory("x", 1, "../escaped.txt"));
    ASSERT_TRUE(writer.closeZipFile());
    ASSERT_TRUE(reader.unzipOpenFile(dir_.file("evil.zip"), ""));
    EXPECT_FALSE(reader.unzipFile(dir_.file("evil.zip"), true));
    // Looks at the very place the climbing name points to, since a false result alone would not
    // prove that nothing was written.
    EXPECT_FALSE(isFileExistAt(dir_.path() + "/../escaped.txt"));
    EXPECT_TRUE(log_.contains("refused"));
}

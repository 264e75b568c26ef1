/*
 * Tests the settings-file manager, the document it reads and writes, and the mapping of backslash
 * file names to local paths. Each manager test runs in a fresh temporary working directory. It
 * writes a file as raw bytes when needed, calls Init and then Shutdown, and compares the file's
 * exact bytes afterwards. The tests pin down the bookkeeping section, which counts and lists the
 * managed section names, and what happens with garbled, unwritable or cut-off files. The document
 * tests cover case-blind look-up, in-place edits and strict whole-number parsing.
 */
#include "platform/ini/IniManager.h"
#include "platform/ini/IniDocument.h"
#include "tests/support/ScopedFileSizeLimit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ini {
namespace {

// Runs each test in a fresh working directory of its own.
class IniManagerTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    previous_ = std::filesystem::current_path();
    // The manager is given relative names, so each test works in its own folder as the current
    // directory.
    std::filesystem::current_path(Folder());
  }
  // Restores the previous working directory, which one test also changes during its run.
  void TearDown() override { std::filesystem::current_path(previous_); }

  std::filesystem::path Folder() const { return folder_.path().toStdString(); }

  static void Write(const std::filesystem::path& path, std::string_view text) {
    // Binary mode writes the bytes exactly as given, so the cases' \r\n and NUL bytes reach the
    // file unchanged.
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

private:
  QTemporaryDir folder_;
  std::filesystem::path previous_;
};

TEST_F(IniManagerTest, ARunWithoutTheFileLeavesOnlyTheBookkeeping) {
  IniManager manager;
  manager.Init(".\\Quillpad.INI");
  EXPECT_EQ(manager.FilePath(), Folder() / "Quillpad.INI");
  EXPECT_FALSE(std::filesystem::exists(manager.FilePath())) << "nothing is written before the end";

  manager.Update();
  EXPECT_FALSE(std::filesystem::exists(manager.FilePath())) << "the update stores nothing";
  ASSERT_TRUE(manager.Shutdown());
  // With no file present, Shutdown writes just the bookkeeping section with a count of 0, using \n
  // line ends.
  EXPECT_EQ(Read(Folder() / "Quillpad.INI"), "[__Dont_Touch_Me__]\nSectors=0\n");
  EXPECT_FALSE(manager.Shutdown()) << "a second shutdown writes nothing";
}

TEST_F(IniManagerTest, KeepsItsListAndEverythingElseInTheFile) {
  // The bookkeeping section and its key are found regardless of letter case.
  Write("Quillpad.INI", "; settings\r\n[Window]\r\nX=10\r\n\r\n[__dont_touch_me__]\r\nsectors=2\r\n"
                        "Sector1=Window\r\nSector2=Colours\r\n[Colours]\r\nBack=255\r\n");
  IniManager manager;
  manager.Init("./Quillpad.INI");
  EXPECT_EQ(manager.ManagedSections(), (std::vector<std::string>{"Window", "Colours"}));
  ASSERT_TRUE(manager.Shutdown());
  // The section's own spelling is kept, but the count key is rewritten as Sectors. CRLF becomes
  // LF, and the comment, the blank line and the other sections all survive.
  EXPECT_EQ(Read("Quillpad.INI"), "; settings\n[Window]\nX=10\n\n[__dont_touch_me__]\nSectors=2\n"
                                  "Sector1=Window\nSector2=Colours\n[Colours]\nBack=255\n");
}

TEST_F(IniManagerTest, AGarbledFileDoesNotStopTheRunAndLosesNothing) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> sections;
    std::string written;
  };
  // A count that is not a number, is negative, or overflows yields no sections and is written back
  // as 0. Names are read until the first missing SectorN: with Sector2 absent only A is managed
  // and the count becomes 1, while the Sector3 line stays. Unreadable bytes are kept verbatim,
  // with the section appended after them.
  const std::vector<Case> cases = {
      {"count not a number", "[__Dont_Touch_Me__]\nSectors=many\n", {}, "[__Dont_Touch_Me__]\nSectors=0\n"},
      {"negative count", "[__Dont_Touch_Me__]\nSectors=-3\n", {}, "[__Dont_Touch_Me__]\nSectors=0\n"},
      {"count beyond the names",
       "[__Dont_Touch_Me__]\nSectors=99999999999999999999\nSector1=A\n",
       {},
       "[__Dont_Touch_Me__]\nSectors=0\nSector1=A\n"},
      {"names missing",
       "[__Dont_Touch_Me__]\nSectors=3\nSector1=A\nSector3=C\n",
       {"A"},
       "[__Dont_Touch_Me__]\nSectors=1\nSector1=A\nSector3=C\n"},
      {"binary bytes",
       std::string("\0\xff[[=\x01\n", 7) + "=x\n[open\n",
       {},
       std::string("\0\xff[[=\x01\n", 7) + "=x\n[open\n[__Dont_Touch_Me__]\nSectors=0\n"},
      {"no line end", "[__Dont_Touch_Me__]", {}, "[__Dont_Touch_Me__]\nSectors=0\n"},
      {"stray carriage returns",
       "junk\r\r\n[__Dont_Touch_Me__]\r\r\nSectors=1\r\nSector1=A\r",
       {"A"},
       "junk\n[__Dont_Touch_Me__]\nSectors=1\nSector1=A\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The same file is rewritten for every case, and each case gets a new manager.
    Write("Quillpad.INI", test.text);
    IniManager manager;
    manager.Init(".\\Quillpad.INI");
    EXPECT_EQ(manager.ManagedSections(), test.sections);
    ASSERT_TRUE(manager.Shutdown());
    EXPECT_EQ(Read("Quillpad.INI"), test.written);
  }
}

TEST_F(IniManagerTest, TheFileStaysWhereItWasWhenTheDirectoryChanges) {
  std::filesystem::create_directory("elsewhere");
  IniManager manager;
  manager.Init(".\\Quillpad.INI");
  // Changing the directory after Init does not move the file, since its full path was fixed at
  // Init.
  std::filesystem::current_path("elsewhere");
  ASSERT_TRUE(manager.Shutdown());
  EXPECT_TRUE(std::filesystem::exists(Folder() / "Quillpad.INI"));
  EXPECT_FALSE(std::filesystem::exists(Folder() / "elsewhere" / "Quillpad.INI"));
}

TEST_F(IniManagerTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays) {
  // A directory under the file's name makes the write fail.
  std::filesystem::create_directory("Quillpad.INI");
  IniManager manager;
  manager.Init("Quillpad.INI");
  EXPECT_FALSE(manager.Shutdown());
  EXPECT_TRUE(std::filesystem::is_directory("Quillpad.INI"));
  EXPECT_FALSE(IniManager().Shutdown()) << "never initialised";
}

TEST_F(IniManagerTest, AWriteCutOffByAFullDiskIsNotPutInPlace) {
  // Long enough that the 20-byte limit below stops the write partway through.
  const std::string old = "[Mine]\nLong=enough that a limited write stops inside the file\n";
  Write("Quillpad.INI", old);
  IniManager manager;
  manager.Init("Quillpad.INI");
  bool written = true;
  {
    // Nothing may be printed meanwhile: the test's own output is a file too.
    const testsupport::ScopedFileSizeLimit fullDisk(20);
    // Shutdown runs inside the limit's scope, which ends before any expectation prints.
    written = manager.Shutdown();
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(Read("Quillpad.INI"), old);
  // Exactly one entry, the old file, so no temporary or partial file remains beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), std::filesystem::directory_iterator()), 1)
      << "no partial file is left beside it";
}

TEST(MapFileNameTest, WindowsSpellingBecomesAPathOfThisSystem) {
  const auto here = std::filesystem::current_path();
  // Relative names resolve against the working directory, with ".." folded away. An absolute name
  // only has its backslash turned into a separator.
  EXPECT_EQ(MapFileName(".\\Quillpad.INI"), here / "Quillpad.INI");
  EXPECT_EQ(MapFileName("conf\\..\\Quillpad.INI"), here / "Quillpad.INI");
  EXPECT_EQ(MapFileName("/etc/quill\\pad.ini"), std::filesystem::path("/etc/quill/pad.ini"));
}

TEST(IniDocumentTest, ReadsByNameWithoutRegardToLetterCaseAndFirstOccurrenceCounts) {
  // Keys and values are trimmed. A repeated key, and a second section spelled [one], both lose to
  // the first occurrence, so Key stays "a value".
  const IniDocument document = IniDocument::Parse("[One]\r\n Key = a value \r\nkey=second\n;Hidden=1\n"
                                                  "[Two]\nOther=2\n[one]\nKey=third\n");
  EXPECT_EQ(document.Value("ONE", "KEY"), "a value");
  EXPECT_EQ(document.Value("two", "other"), "2");
  EXPECT_EQ(document.Value("one", "Hidden"), std::nullopt) << "a comment is no entry";
  // Keys belong to their own section: Key exists only under One.
  EXPECT_EQ(document.Value("Two", "Key"), std::nullopt);
  EXPECT_EQ(document.Value("Three", "Key"), std::nullopt);
}

TEST(IniDocumentTest, SetValueChangesInPlaceOrAppendsToItsSection) {
  IniDocument document = IniDocument::Parse("[A]\nx=1\n\n[B]\ny=2\n");
  // An existing key is changed in place and takes the spelling it was set with. A new key goes at
  // the end of its section, before the blank line, and a new section is appended last.
  document.SetValue("a", "X", "5");
  document.SetValue("A", "z", "3");
  document.SetValue("C", "w", "4");
  EXPECT_EQ(document.Serialize(), "[A]\nX=5\nz=3\n\n[B]\ny=2\n[C]\nw=4\n");
}

TEST(IniDocumentTest, AWholeNumberIsAValueThatIsWhollyOne) {
  // Only surrounding spaces and a leading minus are accepted. A plus sign, hex, a fraction, an
  // inner space, trailing letters, an empty value or anything beyond 64 bits gives no number.
  const struct {
    const char* value;
    std::optional<std::int64_t> number;
  } cases[] = {{"0", 0},
               {"-12", -12},
               {" 42 ", 42},
               {"", std::nullopt},
               {"7x", std::nullopt},
               {"1 2", std::nullopt},
               {"+1", std::nullopt},
               {"0x10", std::nullopt},
               {"1.5", std::nullopt},
               {"99999999999999999999", std::nullopt}};
  for (const auto& test : cases) {
    const IniDocument document = IniDocument::Parse(std::string("[S]\nK=") + test.value + "\n");
    EXPECT_EQ(document.WholeNumber("s", "k"), test.number) << "\"" << test.value << "\"";
  }
  EXPECT_EQ(IniDocument::Parse("[S]\n").WholeNumber("S", "K"), std::nullopt) << "missing";
}

} // namespace
} // namespace ini

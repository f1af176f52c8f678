// The lyrics document format: what WriteFile puts on disk and what the
// reader rules make of a file, through the same LoadFile the program uses.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/gui.h"
#include "rhyme/FileManip.h"

namespace {

class DocumentFormat : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavlen_format_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/song.lyr";
    showMessage = [](const char* text) { FAIL() << "unexpected message: " << text; };
  }
  void TearDown() override {
    unlink(path_.c_str());
    rmdir(dir_.c_str());
  }

  void WriteRaw(const std::string& content) {
    std::ofstream out(path_, std::ios::binary);
    out << content;
  }
  std::string ReadRaw() {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Reads path_ into fresh buffers the way Open does.
  void Read(std::string* original, std::string* parody) {
    List<char*> lines;
    ASSERT_GT(FileManip::LoadFile(path_.c_str(), lines, false), 0);
    Fl_Text_Buffer o, p;
    DistributeLyricsLines(lines, &o, &p);
    for (int i = 0; i < lines.count; i++) free(lines.items[i]);
    *original = Take(o.text());
    *parody = Take(p.text());
  }
  void Write(const std::string& original, const std::string& parody) {
    Fl_Text_Buffer o, p;
    o.text(original.c_str());
    p.text(parody.c_str());
    ASSERT_EQ(WriteFile(path_.c_str(), &o, &p), 0);
  }
  static std::string Take(char* text) {
    std::string s(text);
    free(text);
    return s;
  }

  std::string dir_;
  std::string path_;
};

TEST_F(DocumentFormat, WritesTagsAroundBothTextsAndReadsThemBack) {
  struct Case {
    const char* original;
    const char* parody;
    const char* file;
    const char* readOriginal;
    const char* readParody;
  };
  const Case cases[] = {
      {"", "", "<ORIGINAL>\n</ORIGINAL>\n<PARODY>\n</PARODY>\n", "", ""},
      {"one\ntwo\n", "word", "<ORIGINAL>\none\ntwo\n</ORIGINAL>\n<PARODY>\nword\n</PARODY>\n",
       "one\ntwo\n", "word\n"},
      {"no line feed", "", "<ORIGINAL>\nno line feed\n</ORIGINAL>\n<PARODY>\n</PARODY>\n",
       "no line feed\n", ""},
      {"\n\n", "x\n\ny\n", "<ORIGINAL>\n\n\n</ORIGINAL>\n<PARODY>\nx\n\ny\n</PARODY>\n", "\n\n",
       "x\n\ny\n"},
      // A text line that begins with '<' is written as it is but read as a tag.
      {"<b>bold</b>\nplain\n", "a\n<PARODY> again\n",
       "<ORIGINAL>\n<b>bold</b>\nplain\n</ORIGINAL>\n<PARODY>\na\n<PARODY> again\n</PARODY>\n",
       "plain\n", "a\n"},
      {" <ORIGINAL>\n", "caf\xC3\xA9\r\n", "<ORIGINAL>\n <ORIGINAL>\n</ORIGINAL>\n<PARODY>\ncaf\xC3\xA9\r\n</PARODY>\n",
       " <ORIGINAL>\n", "caf\xC3\xA9\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("original [") + c.original + "] parody [" + c.parody + "]");
    Write(c.original, c.parody);
    EXPECT_EQ(ReadRaw(), c.file);
    std::string original, parody;
    Read(&original, &parody);
    EXPECT_EQ(original, c.readOriginal);
    EXPECT_EQ(parody, c.readParody);
  }
}

TEST_F(DocumentFormat, RepeatedSaveAndOpenDoesNotGrowTheTexts) {
  std::string original = "first line\nlast line without feed";
  std::string parody = "";
  Write(original, parody);
  std::string firstFile = ReadRaw();
  for (int round = 0; round < 3; round++) {
    SCOPED_TRACE(round);
    Read(&original, &parody);
    Write(original, parody);
    EXPECT_EQ(ReadRaw(), firstFile);
  }
  EXPECT_EQ(original, "first line\nlast line without feed\n");
  EXPECT_EQ(parody, "");
}

TEST_F(DocumentFormat, ReaderRulesForHandMadeFiles) {
  const std::string longText(300, 'x');
  const std::string tagInLongLine = std::string(255, 'y') + "<PARODY>tail\n";
  struct Case {
    const char* name;
    std::string file;
    std::string original;
    std::string parody;
  };
  const Case cases[] = {
      {"tag followed by text", "<ORIGINAL> my song\nA\n</ORIGINAL>trailing\n<PARODY>x\nB\n</PARODY>\n",
       "A\n", "B\n"},
      {"tag after a space is text", "<ORIGINAL>\n <PARODY>\n</ORIGINAL>\n", " <PARODY>\n", ""},
      {"no tags at all", "just\nsome lines\n", "", ""},
      {"lines outside the sections",
       "before\n<ORIGINAL>\nA\n</ORIGINAL>\nbetween\n<PARODY>\nB\n</PARODY>\nafter\n", "A\n", "B\n"},
      {"parody before original", "<PARODY>\nP\n</PARODY>\n<ORIGINAL>\nO\n</ORIGINAL>\n", "O\n", "P\n"},
      {"parody opened inside original", "<ORIGINAL>\nA\n<PARODY>\nB\n</PARODY>\nC\n</ORIGINAL>\n",
       "A\nB\nC\n", "B\n"},
      {"closing tag missing", "<ORIGINAL>\nA\nB\n", "A\nB\n", ""},
      {"unknown tag ignored", "<ORIGINAL>\n<CHORUS>\nA\n</ORIGINAL>\n", "A\n", ""},
      {"CR LF line ends",
       "<ORIGINAL>\r\nA\r\n\r\nB\r\n</ORIGINAL>\r\n<PARODY>\r\nC\r\n</PARODY>\r\n", "A\n\nB\n",
       "C\n"},
      {"final </PARODY> without line feed",
       "<ORIGINAL>\nA\n</ORIGINAL>\n<PARODY>\nB\n</PARODY>", "A\n", "B\n"},
      {"final text line without line feed", "<ORIGINAL>\nA\n</ORIGINAL>\n<PARODY>\nB", "A\n", "B"},
      {"long line kept whole", "<ORIGINAL>\n" + longText + "\n</ORIGINAL>\n", longText + "\n", ""},
      {"piece of a long line starting with '<' is text",
       "<ORIGINAL>\n" + tagInLongLine + "</ORIGINAL>\n", tagInLongLine, ""},
      {"long tag line dropped whole",
       "<ORIGINAL>\n<!-- " + longText + " -->\nA\n</ORIGINAL>\n", "A\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRaw(c.file);
    std::string original, parody;
    Read(&original, &parody);
    EXPECT_EQ(original, c.original);
    EXPECT_EQ(parody, c.parody);
  }
}

TEST_F(DocumentFormat, UnwritableTargetReportsAndReturnsOne) {
  std::string message;
  static std::string* seen;
  seen = &message;
  showMessage = [](const char* text) { *seen += text; };
  Fl_Text_Buffer o, p;
  o.text("x");
  EXPECT_EQ(WriteFile((dir_ + "/no/such/folder/song.lyr").c_str(), &o, &p), 1);
  EXPECT_EQ(message, "Error -- could not open file.\n");
}

TEST_F(DocumentFormat, ReplacingKeepsPermissionsAndLeavesNoTemporaryFile) {
  WriteRaw("old\n");
  ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
  Write("new\n", "");
  struct stat st;
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadRaw(), "<ORIGINAL>\nnew\n</ORIGINAL>\n<PARODY>\n</PARODY>\n");
  // Only the document itself is in the folder.
  std::string listing;
  List<char*> names;
  FileManip::GetDir(dir_.c_str(), names);
  for (int i = 0; i < names.count; i++) {
    std::string name = names.items[i];
    if (name != "." && name != "..") listing += name + " ";
    free(names.items[i]);
  }
  EXPECT_EQ(listing, "song.lyr ");
}

TEST_F(DocumentFormat, ALongestFileNameCanBeWritten) {
  const std::string longName = dir_ + "/" + std::string(251, 'n') + ".lyr";  // 255 bytes
  Fl_Text_Buffer o, p;
  o.text("x\n");
  EXPECT_EQ(WriteFile(longName.c_str(), &o, &p), 0);
  EXPECT_EQ(WriteFile(longName.c_str(), &o, &p), 0);
  EXPECT_EQ(unlink(longName.c_str()), 0);
}

TEST_F(DocumentFormat, NewFileGetsTheUsualPermissions) {
  mode_t old = umask(022);
  Write("a\n", "b\n");
  umask(old);
  struct stat st;
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(DocumentFormat, LinkedDocumentIsWrittenThroughTheLink) {
  std::string real = dir_ + "/real.lyr";
  std::string link = dir_ + "/link.lyr";
  { std::ofstream(real) << "old\n"; }
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  Fl_Text_Buffer o, p;
  o.text("via link\n");
  EXPECT_EQ(WriteFile(link.c_str(), &o, &p), 0);
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  std::ifstream in(real);
  std::string first;
  std::getline(in, first);
  std::getline(in, first);
  EXPECT_EQ(first, "via link");
  unlink(link.c_str());
  unlink(real.c_str());
}

TEST_F(DocumentFormat, WriteErrorOnADeviceIsStatusTwo) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  Fl_Text_Buffer o, p;
  o.text("anything\n");
  EXPECT_EQ(WriteFile("/dev/full", &o, &p), 2);
}

}  // namespace

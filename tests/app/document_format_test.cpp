// The lyrics document format: what WriteFile puts on disk (and how it
// fails), and what the reader rules make of a file, through the same LoadFile
// the program uses.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/gui.h"
#include "formats/LyricsDocument.h"
#include "formats/LyricsFile.h"
#include "formats/TextFile.h"
#include "rhyme/FileManip.h"

namespace {

// Gives each test a private folder with the path of song.lyr in it; the file itself exists only
// once Write or WriteRaw has made it. Write and Read go through the program's own save and reader,
// while WriteRaw and ReadRaw handle the bare bytes, so either side can be checked against exact
// file content.
class DocumentFormat : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/tavlen_format_XXXXXX";
    // mkdtemp puts the name it chose into pattern itself, so pattern has to be a writable array
    // and is copied to dir_ only afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/song.lyr";
    // A message nobody expected fails the test. Tests that provoke messages put their own function
    // here, and the next test's SetUp replaces it again.
    showMessage = [](const char* text) { FAIL() << "unexpected message: " << text; };
  }
  void TearDown() override {
    unlink(path_.c_str());
    // rmdir removes only an empty folder, so a test that makes anything besides song.lyr has to
    // delete it before it ends.
    rmdir(dir_.c_str());
  }

  void WriteRaw(const std::string& content) {
    // Binary mode keeps CR and LF bytes as given. Old content is truncated, and the stream closes
    // on return, so a following read sees the whole file.
    std::ofstream out(path_, std::ios::binary);
    out << content;
  }
  std::string ReadRaw() {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Reads path_ the way Open does.
  void Read(std::string* original, std::string* parody, DocumentNotes* notes = nullptr) {
    LyricsFile document;
    std::string why;
    const LyricsFile::Outcome read = document.Read(path_.c_str(), &why);
    // An untagged file counts as read too: its texts come out empty and its lines are in the
    // notes. On a failure the assertion leaves only this helper, so the caller goes on with its
    // strings unchanged.
    ASSERT_TRUE(read == LyricsFile::kRead || read == LyricsFile::kUntagged) << why;
    *original = document.original;
    *parody = document.parody;
    if (notes != nullptr) *notes = document.notes;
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
  // file is the exact bytes expected on disk; readOriginal and readParody are what comes back,
  // which may differ from what was saved.
  struct Case {
    const char* original;
    const char* parody;
    const char* file;
    const char* readOriginal;
    const char* readParody;
  };
  // The writer adds a line feed only to a text that is not empty and does not end in one: "word"
  // is stored as "word\n" and read back so, while "" stays "". For "b\r" the added feed makes
  // "b\r\n", which reads as "b\n".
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
      // A CR just before a line end is part of it (files from Windows read
      // alike), so each save and re-open loses one such CR, and a text that
      // ends in a CR ends in a line end instead.
      {"a\r\r\n", "b\r", "<ORIGINAL>\na\r\r\n</ORIGINAL>\n<PARODY>\nb\r\n</PARODY>\n", "a\r\n",
       "b\n"},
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
  // The first save completes the last line with a feed. From then on the text read back already
  // ends in one, so each further save has nothing to add and must give the same bytes.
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
  // 300 characters, longer than a 256-byte line buffer would hold.
  const std::string longText(300, 'x');
  // The '<' stands at offset 255, just where a reader taking lines in pieces of 255 characters
  // would begin its second piece. Only the start of the real line may decide whether it is a tag,
  // so the whole line is expected as text.
  const std::string tagInLongLine = std::string(255, 'y') + "<PARODY>tail\n";
  struct Case {
    const char* name;
    std::string file;
    std::string original;
    std::string parody;
  };
  // The sections open and close independently. With PARODY opened inside ORIGINAL, B goes to both
  // texts, and </PARODY> ends only the parody, so C still joins the original: "A\nB\nC\n" and
  // "B\n". A last line without a feed is read without one; adding it is the writer's work.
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

// Lines outside the two sections are no lyrics, but they are the user's:
// kept as notes and written back around the sections.
TEST_F(DocumentFormat, LinesOutsideTheSectionsAreKeptAsNotes) {
  const std::string longNote(300, 'n');
  struct Case {
    const char* name;
    std::string file;
    DocumentNotes notes;
    std::string written;   // the texts and notes written again
  };
  // Notes are sorted by place, not by the tag beside them: ahead of the first section, between the
  // two, and after the second. Writing puts ORIGINAL first whatever the order read, so in "parody
  // first" the sections change places while "mid" stays between them. A note without a final feed,
  // such as "end", gets one so that a following tag would start its own line.
  const Case cases[] = {
      {"notes before, between and after",
       "before\n<ORIGINAL>\nA\n</ORIGINAL>\nbetween\n<PARODY>\nB\n</PARODY>\nafter\n",
       {"before\n", "between\n", "after\n"},
       "before\n<ORIGINAL>\nA\n</ORIGINAL>\nbetween\n<PARODY>\nB\n</PARODY>\nafter\n"},
      {"no tags: the whole file, kept above the sections", "just\nsome lines",
       {"just\nsome lines", "", ""}, "just\nsome lines\n<ORIGINAL>\n</ORIGINAL>\n<PARODY>\n</PARODY>\n"},
      {"parody first", "top\n<PARODY>\nP\n</PARODY>\nmid\n<ORIGINAL>\nO\n</ORIGINAL>\nend",
       {"top\n", "mid\n", "end"}, "top\n<ORIGINAL>\nO\n</ORIGINAL>\nmid\n<PARODY>\nP\n</PARODY>\nend\n"},
      {"an unknown tag outside the sections is a note", "<!-- draft -->\n<ORIGINAL>\nA\n</ORIGINAL>\n",
       {"<!-- draft -->\n", "", ""}, "<!-- draft -->\n<ORIGINAL>\nA\n</ORIGINAL>\n<PARODY>\n</PARODY>\n"},
      {"a long note line kept whole", longNote + "\n<PARODY>\nB\n</PARODY>\n", {longNote + "\n", "", ""},
       longNote + "\n<ORIGINAL>\n</ORIGINAL>\n<PARODY>\nB\n</PARODY>\n"},
      {"text on a tag line is no note", "<ORIGINAL> my song\nA\n</ORIGINAL>trailing\n", {"", "", ""},
       "<ORIGINAL>\nA\n</ORIGINAL>\n<PARODY>\n</PARODY>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRaw(c.file);
    std::string original, parody;
    DocumentNotes notes;
    Read(&original, &parody, &notes);
    EXPECT_EQ(notes.before, c.notes.before);
    EXPECT_EQ(notes.between, c.notes.between);
    EXPECT_EQ(notes.after, c.notes.after);
    // Format builds the file's content in memory, so what would be written again is compared
    // without a second save.
    EXPECT_EQ(LyricsDocument::Format(original, parody, notes), c.written);
  }
}

// Every failed save tells the user, with the system's reason.
TEST_F(DocumentFormat, EveryFailedWriteSaysWhy) {
  // Static because a lambda without captures, as used for showMessage, can reach it only that way.
  static std::string message;
  // Appending rather than assigning makes a second message for the same failure show up as a
  // mismatch.
  showMessage = [](const char* text) { message += text; };
  const std::string fifo = dir_ + "/pipe.lyr";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // A reader on the pipe: a program that wrote into it would not block but
  // lose the document.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  struct Case {
    const char* name;
    std::string path;
    rlim_t sizeLimit;  // RLIM_INFINITY: none
    // 1 when the target cannot be opened for writing, 2 when it could be but storing the text
    // failed.
    int status;
    std::string message;
  };
  const std::string missing = dir_ + "/no/such/folder/song.lyr";
  // The first four cases are refused before any text is written. In the last, the limit of 16
  // bytes is passed by the lyrics line alone, which has 34 with its feed.
  const std::vector<Case> cases = {
      {"missing folder", missing, RLIM_INFINITY, 1,
       "Error -- could not open file.\n" + missing + ": " + strerror(ENOENT)},
      {"a folder", dir_, RLIM_INFINITY, 1, "Error -- could not open file.\n" + dir_ + ": " + strerror(EISDIR)},
      {"a pipe", fifo, RLIM_INFINITY, 1,
       "Error -- could not open file.\n" + fifo + ": It is not a regular file."},
      {"a device", "/dev/null", RLIM_INFINITY, 1,
       "Error -- could not open file.\n/dev/null: It is not a regular file."},
      {"the file grows past the size limit", path_, 16, 2,
       "Error -- could not save file.\n" + path_ + ": " + strerror(EFBIG)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    message.clear();
    Fl_Text_Buffer o, p;
    o.text("more than sixteen bytes of lyrics\n");
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit limit = old;
    // Only the soft limit is lowered; the hard one stays as it was, so the old value can be set
    // again without privileges.
    limit.rlim_cur = c.sizeLimit;
    // Passing the size limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with EFBIG instead, which is the reason the message must give.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    int status = WriteFile(c.path.c_str(), &o, &p);
    // The limit holds for the whole process, so it is lifted before the checks below, whose output
    // may itself go to a file. The signal handler comes back only after the limit is gone.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(message, c.message);
  }
  char drained[256];
  // Without a writer read gives 0, and with one that sent nothing it gives -1 because the pipe was
  // opened non-blocking. Only a positive count means that bytes arrived.
  EXPECT_LE(read(reader, drained, sizeof drained), 0) << "the pipe got the document";
  close(reader);
  unlink(fifo.c_str());
  unlink(path_.c_str());
}

TEST_F(DocumentFormat, ReplacingKeepsPermissionsAndLeavesNoTemporaryFile) {
  WriteRaw("old\n");
  // 0640 differs from the 0644 a new file would have under the common umask 022, so permissions
  // that were not carried over would be noticed.
  ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
  Write("new\n", "");
  struct stat st;
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions together with the setuid, setgid
  // and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadRaw(), "<ORIGINAL>\nnew\n</ORIGINAL>\n<PARODY>\n</PARODY>\n");
  // Only the document itself is in the folder.
  std::string listing;
  List<char*> names;
  FileManip::GetDir(dir_.c_str(), names);
  for (int i = 0; i < names.count; i++) {
    std::string name = names.items[i];
    if (name != "." && name != "..") listing += name + " ";
    // The names in the list belong to the caller and are freed one by one; name holds its own copy
    // by then.
    free(names.items[i]);
  }
  EXPECT_EQ(listing, "song.lyr ");
}

TEST_F(DocumentFormat, ALongestFileNameCanBeWritten) {
  // 251 characters and the 4 of ".lyr" make 255, the usual limit for one name on Linux. A
  // temporary name formed by adding to this one would be too long.
  const std::string longName = dir_ + "/" + std::string(251, 'n') + ".lyr";  // 255 bytes
  Fl_Text_Buffer o, p;
  o.text("x\n");
  EXPECT_EQ(WriteFile(longName.c_str(), &o, &p), 0);
  // The first save created the file; this one has to replace an existing file, which is a
  // different path through the writer.
  EXPECT_EQ(WriteFile(longName.c_str(), &o, &p), 0);
  EXPECT_EQ(unlink(longName.c_str()), 0);
}

TEST_F(DocumentFormat, NewFileGetsTheUsualPermissions) {
  // A set umask makes the result predictable: 0666 without 022 is 0644. A file left with the 0600
  // that mkstemp gives would fail here. The umask belongs to the process, so it is put back right
  // after the save.
  mode_t old = umask(022);
  Write("a\n", "b\n");
  umask(old);
  struct stat st;
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// A link stays a link and the file it names gets the text; the other names
// of a hard-linked file keep seeing it.
TEST_F(DocumentFormat, LinksKeepTheirShapeAndTheFileTheyNameIsWritten) {
  const std::string real = dir_ + "/real.lyr";
  const std::string sub = dir_ + "/sub";
  ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> symlinks;  // link, where it points
    std::string hardLink;                                       // another name of real
    std::string written;                                        // the name saved to
  };
  const std::vector<Case> cases = {
      {"to an existing file", {{dir_ + "/link.lyr", real}}, "", dir_ + "/link.lyr"},
      {"to a file not yet made", {{dir_ + "/link.lyr", "real.lyr"}}, "", dir_ + "/link.lyr"},
      {"a relative chain through another folder",
       {{dir_ + "/first.lyr", "sub/second.lyr"}, {sub + "/second.lyr", "../real.lyr"}}, "",
       dir_ + "/first.lyr"},
      {"a second hard link", {}, dir_ + "/other-name.lyr", real},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // True for the first case, whose link holds the absolute path of real, and for the hard link
    // case, which has no symlinks. The relative targets "real.lyr" and "sub/second.lyr" do not
    // equal that path, so in those cases the save has to create the file at the end of the links.
    const bool existing = c.symlinks.empty() || c.symlinks[0].second == real;
    if (existing) {
      WriteRaw("old\n");
      if (!c.hardLink.empty()) {
        // The second name is given to song.lyr before the rename. Renaming keeps the inode, so
        // real.lyr and other-name.lyr are then two names of one file.
        ASSERT_EQ(link(path_.c_str(), c.hardLink.c_str()), 0);
      }
      ASSERT_EQ(rename(path_.c_str(), real.c_str()), 0);
    }
    // The pair holds link and target, while symlink takes the target first. A relative target is
    // resolved from the folder of the link, so "../real.lyr" inside sub leads back to real.lyr in
    // dir_.
    for (const auto& l : c.symlinks) ASSERT_EQ(symlink(l.second.c_str(), l.first.c_str()), 0);

    Fl_Text_Buffer o, p;
    o.text("new\n");
    EXPECT_EQ(WriteFile(c.written.c_str(), &o, &p), 0);
    const std::string expected = "<ORIGINAL>\nnew\n</ORIGINAL>\n<PARODY>\n</PARODY>\n";
    // Read by its real name, so the text is found only if the save followed the links to their
    // end.
    std::ifstream in(real, std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), expected);
    for (const auto& l : c.symlinks) {
      struct stat st;
      // lstat looks at the link itself; stat would follow it and report a regular file.
      ASSERT_EQ(lstat(l.first.c_str(), &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode)) << l.first;
      unlink(l.first.c_str());
    }
    if (!c.hardLink.empty()) {
      struct stat a, b;
      ASSERT_EQ(stat(real.c_str(), &a), 0);
      ASSERT_EQ(stat(c.hardLink.c_str(), &b), 0);
      // Putting a new file in place of real.lyr would give it another inode and leave the old text
      // under the other name. The same inode and a count of 2 show that both names still share the
      // new text.
      EXPECT_EQ(a.st_ino, b.st_ino);
      EXPECT_EQ(a.st_nlink, 2u);
      unlink(c.hardLink.c_str());
    }
    unlink(real.c_str());
  }
  rmdir(sub.c_str());
}

// a.lyr and b.lyr point at each other, so there is no file at the end to write. The save must
// report ELOOP under the name it was given and must not replace either link with a regular file.
TEST_F(DocumentFormat, ALoopOfLinksIsRefusedAndLeftAsItIs) {
  static std::string message;
  showMessage = [](const char* text) { message = text; };
  const std::string a = dir_ + "/a.lyr", b = dir_ + "/b.lyr";
  ASSERT_EQ(symlink("b.lyr", a.c_str()), 0);
  ASSERT_EQ(symlink("a.lyr", b.c_str()), 0);
  Fl_Text_Buffer o, p;
  EXPECT_EQ(WriteFile(a.c_str(), &o, &p), 1);
  EXPECT_EQ(message, "Error -- could not open file.\n" + a + ": " + strerror(ELOOP));
  for (const std::string& name : {a, b}) {
    struct stat st;
    ASSERT_EQ(lstat(name.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << name;
    unlink(name.c_str());
  }
}

// Runs write as another user (nobody) belonging to group in a child process,
// and returns its status. Needs root to switch users; -1 when it cannot.
int WriteAsNobody(gid_t group, const std::string& path, const std::string& content) {
  if (geteuid() != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    // The order matters: setgroups and setgid need root, which is gone after setuid. group is only
    // a supplementary group here, so files the child creates normally start with group 65534.
    if (setgroups(1, &group) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
    // _exit skips the exit handlers and the flushing of stdio buffers copied from the parent, so
    // no test output appears twice. TextFile::Write stores the content as it is, without section
    // tags.
    _exit(TextFile::Write(path, content).outcome);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

// An unprivileged user: the file is written in place where no temporary file
// can be made beside it, and a replaced file keeps its group.
TEST_F(DocumentFormat, AnOrdinaryUserKeepsWritingAndTheGroupStays) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const gid_t group = 4321;
  struct Case {
    const char* name;
    mode_t folderMode;
  };
  // With 0755 the folder belongs to root and the user can create nothing in it, but the file's
  // 0666 lets it be written in place. With 0777 a temporary file can be made and put in its place,
  // and must then be given group 4321 and mode 0666.
  for (const Case& c : {Case{"folder closed to the user", 0755}, Case{"folder open to the user", 0777}}) {
    SCOPED_TRACE(c.name);
    WriteRaw("old\n");
    // Sets the owner and group anew for each round, since the write before may have left a file
    // owned by the other user.
    ASSERT_EQ(chown(path_.c_str(), 0, group), 0);
    ASSERT_EQ(chmod(path_.c_str(), 0666), 0);
    // mkdtemp makes the folder with 0700, which would keep the other user from even reaching the
    // file.
    ASSERT_EQ(chmod(dir_.c_str(), c.folderMode), 0);
    EXPECT_EQ(WriteAsNobody(group, path_, "new\n"), 0);
    EXPECT_EQ(ReadRaw(), "new\n");
    struct stat st;
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    // The user may hand a file of its own to a group it belongs to, so group 4321 can be kept
    // although its main group is 65534.
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    ASSERT_EQ(chmod(dir_.c_str(), 0700), 0);
  }
}

}  // namespace

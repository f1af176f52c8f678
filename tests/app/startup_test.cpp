// Start-up: finding the program's folder, the help page, the document named
// on the command line, and the whole of GuiMain up to its event loop.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "shell_test_support.h"

using namespace shelltest;

namespace {

// A private folder under /tmp, removed with its files at the end.
class TempDir {
public:
  // mkdtemp writes the chosen suffix over the X's in the array it is given, so the template has to
  // be a writable local array. path_ takes its own copy before that array goes out of scope.
  TempDir() {
    char tmpl[] = "/tmp/tavlen_startup_XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  // Removal is recursive because tests also put a subfolder and a named pipe in here. The single
  // quotes keep the path one word for the shell.
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  const std::string& path() const { return path_; }
  // The name may contain a subfolder, but that folder must already exist. The stream is a
  // temporary, closed at the end of its statement, so the content is on disk before the path is
  // returned.
  std::string Write(const std::string& name, const std::string& content) const {
    std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }

private:
  std::string path_;
};

// folder is compared only when exe fits in appPath; for a longer exe the result must be empty,
// whatever folder says.
struct AppPathCase {
  std::string exe;
  std::string folder;
};

TEST(FindAppPath, KeepsTheFolderWithoutItsSeparator) {
  const AppPathCase cases[] = {
      {"/usr/local/bin/tavlen", "/usr/local/bin"},
      {"/opt/tavlen/build/tavlen", "/opt/tavlen/build"},
      {"relative/tavlen", "relative"},
      // No separator after the first character: the whole path stays.
      {"/tavlen", "/tavlen"},
      {"tavlen", "tavlen"},
      {"/" + std::string(253, 'a') + "/x", "/" + std::string(253, 'a')},  // 257 bytes: too long
      {"/" + std::string(252, 'a') + "/x", "/" + std::string(252, 'a')},  // 255: just fits
  };
  for (const AppPathCase& c : cases) {
    SCOPED_TRACE(c.exe.substr(0, 40));
    testing::internal::CaptureStderr();
    FindAppPath(c.exe.c_str());
    std::string err = testing::internal::GetCapturedStderr();
    // size() leaves out the terminator, so a path of exactly sizeof(appPath) characters no longer
    // fits. The two long cases have 1 + 253 + 2 = 256 and 1 + 252 + 2 = 255 characters.
    if (c.exe.size() >= sizeof(appPath)) {
      // The case before the overlong one leaves "tavlen" in appPath, so an empty string here
      // proves that a failure clears the old value.
      EXPECT_STREQ(appPath, "");
      EXPECT_EQ(err, "Could not find path to this application.\n");
    } else {
      EXPECT_EQ(std::string(appPath), c.folder);
      EXPECT_EQ(err, "");
    }
  }
}

TEST(FindAppPath, AsksTheSystemForTheRunningProgram) {
  FindAppPath(nullptr);
  ASSERT_EQ(appPath[0], '/');
  // The check relies on this test's executable being called startup_test; renaming the build
  // target means changing this string too.
  std::string self = std::string(appPath) + "/startup_test";
  EXPECT_EQ(access(self.c_str(), X_OK), 0) << self;
}

TEST(CreateTextBuffers, MakesEightEmptyBuffers) {
  CreateTextBuffers();
  Fl_Text_Buffer* all[] = {originalTextBuf,  parodyTextBuf,    syllableTextBuf,
                           originalStyleBuf, parodyStyleBuf,   syllableStyleBuf,
                           rhymesTopTextBuf, rhymesBottomTextBuf};
  for (int i = 0; i < 8; i++) {
    ASSERT_NE(all[i], nullptr);
    EXPECT_EQ(all[i]->length(), 0);
    // Comparing each buffer with those before it covers every pair once, 28 in all, so no two
    // names can share a buffer.
    for (int j = 0; j < i; j++) EXPECT_NE(all[i], all[j]);
  }
}

TEST(CreateHelpDialog, LoadsThePageBesideTheProgram) {
  TempDir dir;
  // Write does not create folders, so doc has to exist before the page goes into it.
  mkdir((dir.path() + "/doc").c_str(), 0755);
  dir.Write("doc/TAVLEN_help.htm", "<html><body><h1>Tavlen manual marker</h1></body></html>");
  // appPath is set by hand, so this test depends on the lookup of the page but not on FindAppPath.
  snprintf(appPath, sizeof(appPath), "%s", dir.path().c_str());
  CreateHelpDialog();
  ASSERT_NE(theHelpWindow, nullptr);
  ASSERT_NE(theHelpWindow->value(), nullptr);
  EXPECT_NE(std::string(theHelpWindow->value()).find("manual marker"), std::string::npos);
  EXPECT_EQ(theHelpWindow->w(), 1100);
  EXPECT_EQ(theHelpWindow->h(), 800);
  EXPECT_FALSE(theHelpWindow->visible());
}

TEST(CreateHelpDialog, AFolderTooLongForThePagePathLoadsNothing) {
  // The folder's 251 characters are few enough for appPath, as the 252-character folder in the
  // FindAppPath cases shows, but "/doc/TAVLEN_help.htm" adds 20 and makes 271.
  std::string longFolder = "/" + std::string(250, 'd');
  snprintf(appPath, sizeof(appPath), "%s", longFolder.c_str());
  testing::internal::CaptureStderr();
  CreateHelpDialog();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(theHelpWindow->value(), nullptr);
  EXPECT_NE(err.find("ERROR"), std::string::npos);
  // The window is still built at its usual width; a page that can't be loaded costs only the
  // content.
  EXPECT_EQ(theHelpWindow->w(), 1100);
}

class StartupDocument : public ::testing::Test {
protected:
  void SetUp() override {
    BuildShellOnce();
    ResetDocument();
    // A known title lets each test tell whether a load renamed the window or left it alone.
    MainAppWindow->label("unnamed");
  }
  TempDir dir;
};

TEST_F(StartupDocument, FillsBothTextsNamesTheDocumentAndRebuildsTheColumn) {
  std::string path = dir.Write("song.tav",
                               "<ORIGINAL>\none two three\nhello\n</ORIGINAL>\n"
                               "<PARODY>\nthe cat\n</PARODY>\n");
  LoadStartupDocument(path.c_str());
  EXPECT_EQ(Text(originalTextBuf), "one two three\nhello\n");
  EXPECT_EQ(Text(parodyTextBuf), "the cat\n");
  EXPECT_EQ(Text(syllableTextBuf), " 3  2\n 2  0\n");
  // Each row of the column is six characters, as in " 3  2\n". B falls on the two characters of
  // the parody's count, and A on the original's count, the gap and the newline.
  EXPECT_EQ(Text(syllableStyleBuf), "AAABBAAAABBA");
  ASSERT_NE(currentFileName, nullptr);
  EXPECT_EQ(std::string(currentFileName), path);
  EXPECT_STREQ(MainAppWindow->label(), path.c_str());
  // Filling the buffers is itself a text change, which would normally raise this flag, so a load
  // has to end with it down.
  EXPECT_FALSE(currentFileChanged);
  EXPECT_FALSE(LoadingFile);
  ASSERT_GE(RecentFilesList.count, 1);
  EXPECT_STREQ(RecentFilesList[0], path.c_str());
}

TEST_F(StartupDocument, ADocumentWithoutTagsIsNamedButEmpty) {
  std::string path = dir.Write("plain.txt", "just some words\nand more\n");
  LoadStartupDocument(path.c_str());
  // Text outside the tags goes into neither buffer, yet the load counts as successful, unlike that
  // of an empty file.
  EXPECT_EQ(Text(originalTextBuf), "");
  EXPECT_EQ(Text(parodyTextBuf), "");
  ASSERT_NE(currentFileName, nullptr);
  EXPECT_EQ(std::string(currentFileName), path);
  EXPECT_STREQ(MainAppWindow->label(), path.c_str());
  EXPECT_STREQ(RecentFilesList[0], path.c_str());
}

TEST_F(StartupDocument, AnEmptyOrMissingFileLeavesTheDocumentUnnamed) {
  const std::string paths[] = {dir.Write("empty.tav", ""), dir.path() + "/missing.tav"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    testing::internal::CaptureStderr();
    LoadStartupDocument(path.c_str());
    // The output is captured only to keep it out of the test log; the next test checks its
    // wording.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(currentFileName, nullptr);
    EXPECT_STREQ(MainAppWindow->label(), "unnamed");
    EXPECT_FALSE(LoadingFile);
    EXPECT_FALSE(currentFileChanged);
    // Editing afterwards works as usual.
    parodyTextBuf->text("hello\n");
    EXPECT_TRUE(currentFileChanged);
    EXPECT_EQ(Text(syllableTextBuf), " 0  2\n");
    // The edit above raised the changed flag and filled a buffer, so the second path needs a fresh
    // document.
    ResetDocument();
  }
}

// Standard error keeps its line; the user is told in a message box once the
// event loop runs, over the shown window. A pipe is refused, not waited on.
TEST_F(StartupDocument, AFileThatCannotBeReadIsToldOnceTheLoopRuns) {
  // A plain open of a pipe for reading waits until something opens it for writing, and nothing
  // here does.
  const std::string fifo = dir.path() + "/pipe.tav";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  struct Case {
    std::string path;
    std::string message;  // empty: refused without one
    std::string err;
  };
  const std::string missing = dir.path() + "/missing.tav";
  const std::vector<Case> cases = {
      {missing, "Could not open " + missing + ":\n" + strerror(ENOENT),
       "ERROR: could not open " + missing + " for reading\n"},
      {fifo, "Could not open " + fifo + ":\nIt is not a regular file.",
       "ERROR: " + fifo + " is not a regular file\n"},
      {dir.Write("empty.tav", ""), "", ""},
  };
  // Static, because a lambda that captures nothing, as conversion to a plain function pointer
  // requires, can still reach it.
  static std::vector<std::string> shown;
  void (*oldShowMessage)(const char*) = showMessage;
  // From here to the restore at the end use only EXPECT checks: a failing ASSERT would return
  // early and leave this recorder installed for later tests.
  showMessage = [](const char* text) { shown.push_back(text); };
  for (int i = 0; i < 5; i++) Fl::wait(0.01);  // what earlier tests left to tell
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    shown.clear();
    testing::internal::CaptureStderr();
    {
      BlockingGuard guard(60);
      LoadStartupDocument(c.path.c_str());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    EXPECT_TRUE(shown.empty()) << "shown before the window";
    for (int i = 0; i < 5; i++) Fl::wait(0.01);
    EXPECT_EQ(shown, c.message.empty() ? std::vector<std::string>() : std::vector<std::string>({c.message}));
    EXPECT_EQ(currentFileName, nullptr);
    EXPECT_STREQ(MainAppWindow->label(), "unnamed");
  }
  showMessage = oldShowMessage;
}

TEST_F(StartupDocument, ARelativePathStaysRelative) {
  std::string name = "tavlen_startup_relative.tav";
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  dir.Write(name, "<ORIGINAL>\nla\n</ORIGINAL>\n<PARODY>\nla la\n</PARODY>\n");
  LoadStartupDocument(name.c_str());
  // Going back comes before the checks, so a failed one can't leave the later tests running in a
  // folder that is about to be deleted.
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_STREQ(currentFileName, name.c_str());
  EXPECT_STREQ(MainAppWindow->label(), name.c_str());
  EXPECT_STREQ(RecentFilesList[0], name.c_str());
  EXPECT_EQ(Text(syllableTextBuf), " 1  2\n");
}

// The whole start-up with a document and a surplus argument, stopped from
// inside the event loop once the main window is on screen.
struct SeenAtRun {
  bool shown = false;
  std::string title;
  std::string parody;
  std::string column;
  bool changed = true;
};

// Copies the state into strings while the windows are still up, then hides them one by one; with
// none left, FLTK's event loop returns.
void InspectAndQuit(void* data) {
  SeenAtRun* seen = static_cast<SeenAtRun*>(data);
  seen->shown = MainAppWindow->shown() && MainAppWindow->visible();
  seen->title = MainAppWindow->label() ? MainAppWindow->label() : "";
  seen->parody = Text(parodyTextBuf);
  seen->column = Text(syllableTextBuf);
  seen->changed = currentFileChanged;
  while (Fl::first_window()) Fl::first_window()->hide();
}

TEST(GuiMain, StartsWithTheFirstArgumentAndRunsUntilTheWindowsClose) {
  TempDir dir;
  std::string path = dir.Write("start.tav",
                               "<ORIGINAL>\nhello world\n</ORIGINAL>\n<PARODY>\nthe cat sat\n"
                               "</PARODY>\n");
  // This file is never created; the argument is there only to show that the title and texts come
  // from the first one.
  std::string ignored = dir.path() + "/ignored.tav";
  char arg0[] = "tavlen";
  std::string arg1 = path, arg2 = ignored;
  char* argv[] = {arg0, &arg1[0], &arg2[0], nullptr};
  SeenAtRun seen;
  // The timer must be set before GuiMain, which doesn't return until the windows close. seen
  // outlives that call, so the pointer stays valid.
  Fl::add_timeout(0.3, InspectAndQuit, &seen);
  testing::internal::CaptureStderr();
  int result = GuiMain(3, argv);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(seen.shown);
  EXPECT_EQ(seen.title, path);
  EXPECT_EQ(seen.parody, "the cat sat\n");
  EXPECT_EQ(seen.column, " 3  3\n");
  EXPECT_FALSE(seen.changed);
  ASSERT_NE(theHelpWindow, nullptr);
  EXPECT_NE(std::string(appPath), "");
}

}  // namespace

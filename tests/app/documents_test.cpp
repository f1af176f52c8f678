// The File tab's commands through their callbacks, in the program's real
// windows, with every question and file chooser answered by the test.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/gui.h"
#include "rhyme/FileManip.h"
#include "shell_test_support.h"

namespace {

using shelltest::ReadFile;
using shelltest::Text;
using shelltest::WriteText;

// What the user answers, in order, and what the program asked.
struct Script {
  std::deque<int> choices;
  std::deque<std::string> files;  // "" cancels the chooser
  std::vector<std::string> asked;
  std::vector<std::string> messages;
};
Script* script = nullptr;

int ScriptedChoice(const char* question, const char* b0, const char* b1, const char* b2) {
  script->asked.push_back(std::string("choice:") + question + "|" + (b0 ? b0 : "") + "|" +
                          (b1 ? b1 : "") + "|" + (b2 ? b2 : ""));
  if (script->choices.empty()) {
    ADD_FAILURE() << "unexpected question: " << question;
    return 0;
  }
  int answer = script->choices.front();
  script->choices.pop_front();
  return answer;
}

const char* ScriptedChooser(const char* title, const char* filter, const char* preset,
                            bool forSaving) {
  script->asked.push_back(std::string("chooser:") + title + "|" + (filter ? filter : "") + "|" +
                          (preset ? preset : "") + (forSaving ? "|save" : "|open"));
  static std::string answer;
  if (script->files.empty()) {
    ADD_FAILURE() << "unexpected chooser: " << title;
    return nullptr;
  }
  answer = script->files.front();
  script->files.pop_front();
  return answer.empty() ? nullptr : answer.c_str();
}

void RecordMessage(const char* text) { script->messages.push_back(text); }

const char* const kUnsavedQuestion =
    "choice:The current file has not been saved.\nWould you like to save it now?|Cancel|Save|Don't Save";
const char* const kOverwriteQuestion = "choice:That filename already exists. Overwrite?|No|Yes|";
const char* const kSaveChooser = "chooser:Save file as?|*||save";
const char* const kOpenChooser = "chooser:Open file?|*||open";

std::string Doc(const std::string& original, const std::string& parody) {
  return "<ORIGINAL>\n" + original + "</ORIGINAL>\n<PARODY>\n" + parody + "</PARODY>\n";
}

void ClearRecentFiles() {
  for (int i = 0; i < RecentFilesList.count; i++) free(RecentFilesList.items[i]);
  RecentFilesList.count = 0;
  FileOpenRecentMenuButton->clear();
}

// A death test's child runs SetUp but never TearDown: it removes its own
// fixture folder as it exits.
std::string fixtureFolder;
void RemoveFixtureFolder() {
  if (fixtureFolder.empty()) return;
  std::string command = "rm -rf '" + fixtureFolder + "'";
  if (system(command.c_str()) != 0) fprintf(stderr, "could not remove %s\n", fixtureFolder.c_str());
}

class Documents : public ::testing::Test {
protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static bool cleanupRegistered = false;
    if (!cleanupRegistered) {
      cleanupRegistered = true;
      atexit(RemoveFixtureFolder);
    }
    shelltest::BuildShellOnce();
    shelltest::ResetDocument();
    SetMainWindowTitle(nullptr);
    ClearRecentFiles();
    char pattern[] = "/tmp/tavlen_docs_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fixtureFolder = dir_;
    ASSERT_EQ(snprintf(appPath, sizeof appPath, "%s", dir_.c_str()), static_cast<int>(dir_.size()));
    ASSERT_EQ(mkdir((dir_ + "/config").c_str(), 0755), 0);
    script = &script_;
    askChoice = ScriptedChoice;
    chooseFile = ScriptedChooser;
    showMessage = RecordMessage;
  }
  void TearDown() override {
    EXPECT_TRUE(script_.choices.empty()) << "unused answers";
    EXPECT_TRUE(script_.files.empty()) << "unused chooser answers";
    std::string command = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(system(command.c_str()), 0);
  }

  std::string Path(const char* name) const { return dir_ + "/" + name; }
  std::string Title() const { return MainAppWindow->label() ? MainAppWindow->label() : ""; }
  std::string Name() const { return currentFileName ? currentFileName : "(none)"; }

  // A named, changed document with a text in each pane.
  void NamedChangedDocument(const std::string& path) {
    WriteText(path, Doc("old original\n", "old parody\n"));
    ASSERT_EQ(OpenFile(originalTextBuf, parodyTextBuf, path.c_str()), 0);
    parodyTextBuf->insert(parodyTextBuf->length(), "typed\n");
    ASSERT_TRUE(currentFileChanged);
  }

  Script script_;
  std::string dir_;
};

TEST_F(Documents, SaveNamesAnUnnamedDocumentThenSavesOnlyChanges) {
  originalTextBuf->insert(0, "Twinkle twinkle little star\n");
  parodyTextBuf->insert(0, "Sparkle sparkle");
  EXPECT_TRUE(currentFileChanged);
  const std::string path = Path("new.lyr");
  script_.files = {path};
  cb_FileSaveButton(FileSaveButton, nullptr);
  EXPECT_EQ(script_.asked, std::vector<std::string>({kSaveChooser}));
  EXPECT_EQ(Name(), path);
  EXPECT_EQ(Title(), path);
  EXPECT_FALSE(currentFileChanged);
  EXPECT_EQ(ReadFile(path), Doc("Twinkle twinkle little star\n", "Sparkle sparkle\n"));
  ASSERT_GE(RecentFilesList.count, 1);
  EXPECT_STREQ(RecentFilesList.items[0], path.c_str());

  // Unchanged and named: Save writes nothing, even over a file changed meanwhile.
  WriteText(path, "changed behind our back\n");
  script_.asked.clear();
  EXPECT_EQ(SaveFile(originalTextBuf, parodyTextBuf), 1);
  EXPECT_TRUE(script_.asked.empty());
  EXPECT_EQ(ReadFile(path), "changed behind our back\n");

  // Changed and named: written without a question.
  parodyTextBuf->insert(parodyTextBuf->length(), "\nup above");
  EXPECT_TRUE(currentFileChanged);
  cb_FileSaveButton(FileSaveButton, nullptr);
  EXPECT_TRUE(script_.asked.empty());
  EXPECT_FALSE(currentFileChanged);
  EXPECT_EQ(ReadFile(path), Doc("Twinkle twinkle little star\n", "Sparkle sparkle\nup above\n"));
}

TEST_F(Documents, SaveAsCancelledLeavesTheDocumentUnnamed) {
  const std::string path = Path("song.lyr");
  NamedChangedDocument(path);
  const std::string before = ReadFile(path);
  script_.files = {""};
  cb_FileSaveAsButton(FileSaveAsButton, nullptr);
  EXPECT_EQ(Name(), "(none)");
  EXPECT_EQ(Title(), path);  // the title keeps what it showed
  EXPECT_TRUE(currentFileChanged);
  EXPECT_EQ(ReadFile(path), before);

  // The next Save asks for a name.
  script_.files = {""};
  EXPECT_EQ(SaveFile(originalTextBuf, parodyTextBuf), 1);
  EXPECT_EQ(script_.asked, std::vector<std::string>({kSaveChooser, kSaveChooser}));
  EXPECT_TRUE(currentFileChanged);
}

TEST_F(Documents, AnExistingFileIsOverwrittenOnlyAfterYes) {
  const std::string existing = Path("existing.lyr");
  WriteText(existing, "precious\n");
  parodyTextBuf->insert(0, "new words\n");

  // Save: "No" shows the chooser again; cancelling it leaves the document
  // unnamed, the declined name in the title and the recent list.
  script_.files = {existing, ""};
  script_.choices = {0};
  EXPECT_EQ(SaveFile(originalTextBuf, parodyTextBuf), 1);
  EXPECT_EQ(script_.asked, std::vector<std::string>({kSaveChooser, kOverwriteQuestion, kSaveChooser}));
  EXPECT_EQ(ReadFile(existing), "precious\n");
  EXPECT_EQ(Name(), "(none)");
  EXPECT_EQ(Title(), existing);
  EXPECT_STREQ(RecentFilesList.items[0], existing.c_str());
  EXPECT_TRUE(currentFileChanged);

  // Save As: "Yes" writes it.
  script_.asked.clear();
  script_.files = {existing};
  script_.choices = {1};
  cb_FileSaveAsButton(FileSaveAsButton, nullptr);
  EXPECT_EQ(script_.asked, std::vector<std::string>({kSaveChooser, kOverwriteQuestion}));
  EXPECT_EQ(ReadFile(existing), Doc("", "new words\n"));
  EXPECT_EQ(Name(), existing);
  EXPECT_EQ(Title(), existing);
  EXPECT_FALSE(currentFileChanged);
}

// The lines outside the sections (notes, or the whole of a file without
// sections) are not shown, so a save from the program must not lose them:
// they go with the document, through Save As too, and no further.
TEST_F(Documents, SavingKeepsTheLinesOutsideTheSections) {
  const struct {
    const char* name;
    std::string file;
    std::string saved;   // after "typed" is added to the parody
  } cases[] = {
      {"notes.lyr", "my notes\n<ORIGINAL>\nA\n</ORIGINAL>\nchorus twice\n<PARODY>\nB\n</PARODY>\nthe end\n",
       "my notes\n<ORIGINAL>\nA\n</ORIGINAL>\nchorus twice\n<PARODY>\nB\ntyped\n</PARODY>\nthe end\n"},
      {"notes.txt", "my own notes\nnot lyrics at all\n",
       "my own notes\nnot lyrics at all\n<ORIGINAL>\n</ORIGINAL>\n<PARODY>\ntyped\n</PARODY>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path(c.name);
    WriteText(path, c.file);
    ASSERT_EQ(OpenFile(originalTextBuf, parodyTextBuf, path.c_str()), 0);
    parodyTextBuf->insert(parodyTextBuf->length(), "typed\n");
    EXPECT_EQ(SaveFile(originalTextBuf, parodyTextBuf), 0);
    EXPECT_EQ(ReadFile(path), c.saved);
    EXPECT_TRUE(script_.asked.empty());
  }

  const std::string copy = Path("copy.lyr");
  script_.files = {copy};
  cb_FileSaveAsButton(FileSaveAsButton, nullptr);
  EXPECT_EQ(ReadFile(copy), cases[1].saved);

  // A new document has no notes of its own.
  script_.asked.clear();
  cb_FileNewButton(FileNewButton, nullptr);
  parodyTextBuf->insert(0, "fresh\n");
  const std::string fresh = Path("fresh.lyr");
  script_.files = {fresh};
  EXPECT_EQ(SaveFile(originalTextBuf, parodyTextBuf), 0);
  EXPECT_EQ(ReadFile(fresh), Doc("", "fresh\n"));
}

TEST_F(Documents, OpenReadsTheFileNamesTheDocumentAndRebuildsTheColumn) {
  const std::string path = Path("opened.lyr");
  WriteText(path, Doc("one two three\nfour five\n", "six\n"));
  script_.files = {path};
  cb_FileOpenButton(FileOpenButton, nullptr);
  EXPECT_EQ(script_.asked, std::vector<std::string>({kOpenChooser}));
  EXPECT_EQ(Text(originalTextBuf), "one two three\nfour five\n");
  EXPECT_EQ(Text(parodyTextBuf), "six\n");
  EXPECT_EQ(Name(), path);
  EXPECT_EQ(Title(), path);
  EXPECT_FALSE(currentFileChanged);
  EXPECT_STREQ(RecentFilesList.items[0], path.c_str());
  EXPECT_EQ(Text(syllableTextBuf), " 3  1\n 2  0\n");

  // Cancelling the chooser changes nothing.
  script_.files = {""};
  EXPECT_EQ(OpenFile(originalTextBuf, parodyTextBuf, nullptr), 1);
  EXPECT_EQ(Name(), path);
}

// A word selected in either text when a document is opened: both texts are
// replaced whole (selecting one text to empty it would clear the other's
// selection, and that its own, and leave the old text in place).
TEST_F(Documents, OpenReplacesBothTextsWhateverIsSelected) {
  const std::string path = Path("opened.lyr");
  WriteText(path, Doc("new original\n", "new parody\n"));
  for (Fl_Text_Buffer* selected : {parodyTextBuf, originalTextBuf}) {
    SCOPED_TRACE(selected == parodyTextBuf ? "parody selected" : "original selected");
    originalTextBuf->text("old original words\n");
    parodyTextBuf->text("old parody words\n");
    currentFileChanged = false;
    selected->select(4, 10);
    ASSERT_EQ(OpenFile(originalTextBuf, parodyTextBuf, path.c_str()), 0);
    EXPECT_EQ(Text(originalTextBuf), "new original\n");
    EXPECT_EQ(Text(parodyTextBuf), "new parody\n");
  }
}

// How often a buffer was filled: the column once per rebuild, a lyrics text
// once per insertion. Opening must not grow with the document's lines.
struct Insertions {
  explicit Insertions(Fl_Text_Buffer* buffer) : buffer_(buffer) {
    buffer_->add_modify_callback(Count, this);
  }
  ~Insertions() { buffer_->remove_modify_callback(Count, this); }
  static void Count(int, int nInserted, int, int, const char*, void* self) {
    if (nInserted > 0) static_cast<Insertions*>(self)->count++;
  }
  Fl_Text_Buffer* buffer_;
  int count = 0;
};

TEST_F(Documents, EveryWayOfOpeningFillsEachTextAndTheColumnOnce) {
  std::string original, parody;
  for (int i = 0; i < 500; i++) {
    original += "line " + std::to_string(i) + " of the song\n";
    parody += "parody " + std::to_string(i) + "\n";
  }
  const std::string path = Path("long.lyr");
  WriteText(path, Doc(original, parody));
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"Open", [&] { script_.files = {path}; cb_FileOpenButton(FileOpenButton, nullptr); }},
      {"Open Recent", [&] { OpenRecentCallback(nullptr, const_cast<char*>(path.c_str())); }},
      {"start-up", [&] { LoadStartupDocument(path.c_str()); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.first);
    shelltest::ResetDocument();
    Insertions column(syllableTextBuf), originalFills(originalTextBuf), parodyFills(parodyTextBuf);
    way.second();
    EXPECT_EQ(Text(originalTextBuf), original);
    EXPECT_EQ(Text(parodyTextBuf), parody);
    EXPECT_EQ(column.count, 1);
    EXPECT_EQ(originalFills.count, 1);
    EXPECT_EQ(parodyFills.count, 1);
    EXPECT_EQ(syllableTextBuf->count_lines(0, syllableTextBuf->length()), 500);
    EXPECT_FALSE(currentFileChanged);
  }
}

TEST_F(Documents, AFileThatCannotBeReadChangesNothingAndSaysWhy) {
  const std::string path = Path("song.lyr");
  NamedChangedDocument(path);
  const std::string empty = Path("empty.lyr");
  WriteText(empty, "");
  const std::string missing = Path("missing.lyr");
  const std::string folder = Path("config");
  const std::string fifo = Path("pipe.lyr");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // Text after a NUL would be lost and the line would run into the next.
  const std::string nul = Path("nul.lyr");
  const char nulBytes[] = "<ORIGINAL>\na\0b\n</ORIGINAL>\n";
  WriteText(nul, std::string(nulBytes, sizeof nulBytes - 1));
  struct Case {
    std::string path;
    std::string reason;  // empty: refused without a message
  };
  const std::vector<Case> cases = {
      {empty, ""},
      {missing, strerror(ENOENT)},
      {folder, "It is a folder."},
      {fifo, "It is not a regular file."},
      {nul, "It holds a NUL byte, so it is no lyrics document."},
  };
  shelltest::BlockingGuard guard(60);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    script_.messages.clear();
    script_.choices = {2};  // Don't Save: the changes would go if it opened
    testing::internal::CaptureStderr();
    EXPECT_EQ(OpenFile(originalTextBuf, parodyTextBuf, c.path.c_str()), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Text(originalTextBuf), "old original\n");
    EXPECT_EQ(Text(parodyTextBuf), "old parody\ntyped\n");
    EXPECT_EQ(Name(), path);
    EXPECT_EQ(Title(), path);
    EXPECT_TRUE(currentFileChanged);
    EXPECT_STREQ(RecentFilesList.items[0], path.c_str());
    if (c.reason.empty()) {
      EXPECT_TRUE(script_.messages.empty());
    } else {
      EXPECT_EQ(script_.messages, std::vector<std::string>({"Could not open " + c.path + ":\n" + c.reason}));
      EXPECT_NE(err.find(c.path), std::string::npos) << err;
    }
  }
  // Standard error keeps its line for a missing file.
  testing::internal::CaptureStderr();
  script_.choices = {2};
  OpenFile(originalTextBuf, parodyTextBuf, missing.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: could not open " + missing + " for reading\n");
}

// Saving onto a pipe would block until some program reads it.
TEST_F(Documents, SavingOntoAPipeIsRefusedWithAMessage) {
  const std::string fifo = Path("pipe.lyr");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  parodyTextBuf->insert(0, "keep me\n");
  script_.files = {fifo};
  script_.choices = {1};  // overwrite
  shelltest::BlockingGuard guard(60);
  cb_FileSaveAsButton(FileSaveAsButton, nullptr);
  EXPECT_EQ(script_.messages,
            std::vector<std::string>({"Error -- could not open file.\n" + fifo + ": It is not a regular file."}));
  EXPECT_TRUE(currentFileChanged);
  struct stat st;
  ASSERT_EQ(stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(Documents, NewAndCloseEmptyTheDocument) {
  for (auto command : {cb_FileNewButton, cb_FileCloseButton}) {
    const std::string path = Path("song.lyr");
    WriteText(path, Doc("a b\n", "c\n"));
    ASSERT_EQ(OpenFile(originalTextBuf, parodyTextBuf, path.c_str()), 0);
    command(nullptr, nullptr);
    EXPECT_TRUE(script_.asked.empty());
    EXPECT_EQ(Text(originalTextBuf), "");
    EXPECT_EQ(Text(parodyTextBuf), "");
    EXPECT_EQ(Text(syllableTextBuf), "");
    EXPECT_EQ(Name(), "(none)");
    EXPECT_EQ(Title(), "unnamed");
    EXPECT_FALSE(currentFileChanged);
  }
}

// Every command that would lose changes asks first, with the same question.
TEST_F(Documents, UnsavedChangesPromptForEachCommand) {
  const std::string other = Path("other.lyr");
  WriteText(other, Doc("other\n", "file\n"));
  struct Command {
    const char* name;
    void (*run)(const char* otherPath);
  };
  const Command commands[] = {
      {"New", [](const char*) { cb_FileNewButton(nullptr, nullptr); }},
      {"Close", [](const char*) { cb_FileCloseButton(nullptr, nullptr); }},
      {"Open", [](const char* p) { OpenFile(originalTextBuf, parodyTextBuf, p); }},
      {"Open Recent", [](const char* p) { OpenRecentCallback(nullptr, const_cast<char*>(p)); }},
  };
  for (const Command& command : commands) {
    SCOPED_TRACE(command.name);
    const std::string path = Path("song.lyr");

    // Cancel: everything stays.
    NamedChangedDocument(path);
    script_.asked.clear();
    script_.choices = {0};
    command.run(other.c_str());
    EXPECT_EQ(script_.asked, std::vector<std::string>({kUnsavedQuestion}));
    EXPECT_EQ(Text(parodyTextBuf), "old parody\ntyped\n");
    EXPECT_EQ(Name(), path);
    EXPECT_TRUE(currentFileChanged);

    // Save on a named document: written, then the command goes on.
    script_.choices = {1};
    command.run(other.c_str());
    EXPECT_EQ(ReadFile(path), Doc("old original\n", "old parody\ntyped\n"));
    EXPECT_NE(Name(), path);
    EXPECT_FALSE(currentFileChanged);

    // Don't Save: the changes go.
    NamedChangedDocument(path);
    script_.choices = {2};
    command.run(other.c_str());
    EXPECT_EQ(ReadFile(path), Doc("old original\n", "old parody\n"));
    EXPECT_NE(Text(parodyTextBuf), "old parody\ntyped\n");
    EXPECT_FALSE(currentFileChanged);

    // Save on an unnamed document whose chooser is cancelled: everything stays.
    shelltest::ResetDocument();
    parodyTextBuf->insert(0, "unnamed work\n");
    script_.asked.clear();
    script_.choices = {1};
    script_.files = {""};
    command.run(other.c_str());
    EXPECT_EQ(script_.asked, std::vector<std::string>({kUnsavedQuestion, kSaveChooser}));
    EXPECT_EQ(Text(parodyTextBuf), "unnamed work\n");
    EXPECT_EQ(Name(), "(none)");
    EXPECT_TRUE(currentFileChanged);
    shelltest::ResetDocument();
    script_.asked.clear();
  }
}

TEST_F(Documents, FailedWriteKeepsTheDocumentChangedAndStopsTheCommand) {
  parodyTextBuf->insert(0, "keep me\n");
  script_.choices = {1};
  script_.files = {Path("no/such/folder/song.lyr")};
  cb_FileNewButton(nullptr, nullptr);
  EXPECT_EQ(script_.messages,
            std::vector<std::string>({"Error -- could not open file.\n" + Path("no/such/folder/song.lyr") +
                                      ": " + strerror(ENOENT)}));
  EXPECT_EQ(Text(parodyTextBuf), "keep me\n");
  EXPECT_TRUE(currentFileChanged);
}

// A tiny file system that fills up while the document is written: the old
// file must come through whole, and nothing may be left behind.
TEST_F(Documents, SaveOnAFullFileSystemKeepsTheOldFile) {
  const std::string fs = Path("fs");
  ASSERT_EQ(mkdir(fs.c_str(), 0755), 0);
  if (mount("tavlen_test", fs.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(errno);
  }
  struct Unmount {
    std::string at;
    ~Unmount() { umount(at.c_str()); }
  } unmount{fs};

  const std::string path = fs + "/song.lyr";
  NamedChangedDocument(path);
  const std::string before = ReadFile(path);
  {
    FILE* filler = fopen((fs + "/filler").c_str(), "w");
    ASSERT_NE(filler, nullptr);
    std::string block(1024, 'f');
    while (fwrite(block.data(), 1, block.size(), filler) == block.size() && fflush(filler) == 0) {
    }
    fclose(filler);
  }
  parodyTextBuf->insert(parodyTextBuf->length(), std::string(16 * 1024, 'z').c_str());

  cb_FileSaveButton(FileSaveButton, nullptr);
  EXPECT_EQ(ReadFile(path), before);
  EXPECT_TRUE(currentFileChanged);
  // The user is told, with the reason.
  EXPECT_EQ(script_.messages,
            std::vector<std::string>({"Error -- could not save file.\n" + path + ": " + strerror(ENOSPC)}));
  List<char*> names;
  FileManip::GetDir(fs.c_str(), names);
  std::string listing;
  for (int i = 0; i < names.count; i++) {
    std::string name = names.items[i];
    if (name != "." && name != "..") listing += name + " ";
    free(names.items[i]);
  }
  EXPECT_TRUE(listing == "song.lyr filler " || listing == "filler song.lyr ") << listing;

  // A command that asked for the save stops too.
  script_.choices = {1};
  cb_FileCloseButton(nullptr, nullptr);
  EXPECT_EQ(Name(), path);
  EXPECT_TRUE(currentFileChanged);
  EXPECT_EQ(ReadFile(path), before);
}

// Shows the configuration on standard error as the process ends, so the
// death test can see what Exit wrote.
void PrintConfigAtExit() {
  std::string config = ReadFile(ConfigPath());
  fprintf(stderr, "config<<%s>>", config.c_str());
}

// What the exit wrote under $XDG_CONFIG_HOME, named there and not asked of
// ConfigPath, so the test sees where the file really went.
void PrintUserConfigAtExit() {
  std::string config = ReadFile(std::string(getenv("XDG_CONFIG_HOME")) + "/tavlen/config.dat");
  fprintf(stderr, "xdg config<<%s>>", config.c_str());
}

TEST_F(Documents, ExitAndClosingTheWindowEndWithStatusZero) {
  EXPECT_EXIT(
      {
        atexit(PrintConfigAtExit);
        AddRecentFile("/songs/b.lyr");
        AddRecentFile("/songs/a.lyr");
        cb_FileExitButton(FileExitButton, nullptr);
      },
      ::testing::ExitedWithCode(0), "config<<-?[0-9]+ -?[0-9]+ 1098 855\n/songs/b.lyr\n/songs/a.lyr\n>>");
  EXPECT_EXIT(
      {
        atexit(PrintConfigAtExit);
        MainAppWindow->do_callback();
      },
      ::testing::ExitedWithCode(0), "config<<-?[0-9]+ -?[0-9]+ 1098 855\n>>");

  // With unsaved changes "Cancel" keeps the program running and the window open.
  parodyTextBuf->insert(0, "unsaved\n");
  script_.choices = {0, 0};
  cb_FileExitButton(FileExitButton, nullptr);
  MainAppWindow->do_callback();
  EXPECT_TRUE(MainAppWindow->shown());
  EXPECT_EQ(script_.asked, std::vector<std::string>({kUnsavedQuestion, kUnsavedQuestion}));
}

// Without config/ beside the program (an installed copy) the settings go to
// $XDG_CONFIG_HOME/tavlen, made at the first exit; a settings folder that
// cannot be made still ends the program with status -1.
TEST_F(Documents, ExitWithoutAConfigFolderWritesTheUserSettingsFolder) {
  std::string command = "rm -rf '" + dir_ + "/config'";
  ASSERT_EQ(system(command.c_str()), 0);
  const std::string xdg = dir_ + "/xdg home";
  EXPECT_EXIT(
      {
        setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
        atexit(PrintUserConfigAtExit);
        AddRecentFile("/songs/a.lyr");
        cb_FileExitButton(FileExitButton, nullptr);
      },
      ::testing::ExitedWithCode(0), "xdg config<<-?[0-9]+ -?[0-9]+ 1098 855\n/songs/a.lyr\n>>");

  WriteText(dir_ + "/blocker", "a file where the folder would go\n");
  EXPECT_EXIT(
      {
        setenv("XDG_CONFIG_HOME", (dir_ + "/blocker").c_str(), 1);
        cb_FileExitButton(FileExitButton, nullptr);
      },
      ::testing::ExitedWithCode(255), "Could not open config.dat file\n");
}

}  // namespace

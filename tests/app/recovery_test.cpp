// Recovery files in the program's real windows: typing writes one after the
// autosave interval, with both texts and the document's path, without
// touching the document; Save, Don't Save and Exit's prompt remove it, Cancel
// keeps it. At start-up, files left by runs that died are offered (saying so
// when their document changed since): a table of files and answers against what the texts,
// the name, the changed mark and the folder hold afterwards. Damaged files
// are set aside with a message and never offered; a run still going keeps
// its file.
#include <gtest/gtest.h>

#include <FL/Fl.H>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/RecoveryFile.h"
#include "app/gui.h"
#include "app/gui_recovery.h"
#include "app/gui_undo.h"
#include "shell_test_support.h"

namespace {

using shelltest::ReadFile;
using shelltest::Text;
using shelltest::Type;
using shelltest::WriteText;

int answer = 0;
int questions = 0;
std::string lastQuestion;
int Answer(const char* question, const char*, const char*, const char*) {
  questions++;
  lastQuestion = question;
  return answer;
}
std::vector<std::string> alerts;
void Alert(const char* text) { alerts.push_back(text); }
std::vector<std::string> messages;
void Message(const char* text) { messages.push_back(text); }

void RunEventLoopFor(double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) Fl::wait(0.05);
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (struct dirent* e = readdir(dir)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  return names;
}

std::vector<std::string> FilesEndingIn(const std::string& folder, const std::string& ending) {
  std::vector<std::string> found;
  for (const std::string& name : FilesIn(folder)) {
    if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
      found.push_back(name);
    }
  }
  return found;
}

void SetModified(const std::string& path, time_t when) {
  struct timeval times[2] = {{when, 0}, {when, 0}};
  utimes(path.c_str(), times);
}

class Recovery : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    char base[] = "/tmp/tavlen_recovery_XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    root_ = base;
    // The folder of this run's state files: a test program has no config/
    // beside it, so the XDG folder is used.
    setenv("XDG_STATE_HOME", root_.c_str(), 1);
    shelltest::BuildShellOnce();
    StartRecovery();
  }
  static void TearDownTestSuite() {
    RemoveRecoveryFile();
    std::string command = "rm -rf '" + root_ + "'";
    ASSERT_EQ(system(command.c_str()), 0);
  }
  void SetUp() override { Reset(); }
  // A fresh start: empty document, no recovery files, no answers given.
  void Reset() {
    shelltest::ResetDocument();
    ClearLyricsUndo();
    RemoveRecoveryFile();
    for (const std::string& name : FilesIn(State())) unlink((State() + "/" + name).c_str());
    askChoice = Answer;
    showAlert = Alert;
    showMessage = Message;
    answer = 0;
    questions = 0;
    lastQuestion.clear();
    alerts.clear();
    messages.clear();
  }
  static std::string State() { return root_ + "/tavlen"; }

  // Runs the event loop until this run's recovery file exists, or for a
  // while longer than the autosave interval.
  bool WaitForRecoveryFile() {
    auto end = std::chrono::steady_clock::now() +
               std::chrono::duration<double>(kAutosaveSeconds + 3.0);
    while (std::chrono::steady_clock::now() < end) {
      Fl::wait(0.05);
      if (!RecoveryFilePath().empty() && access(RecoveryFilePath().c_str(), F_OK) == 0) return true;
    }
    return false;
  }

  // A file left by a run that died: its data file (and a free lock).
  std::string LeaveFile(const std::string& base, const std::string& content, time_t modified) {
    const std::string path = State() + "/" + base + ".dat";
    mkdir(State().c_str(), 0700);
    WriteText(path, content);
    WriteText(State() + "/" + base + ".lock", "");
    SetModified(path, modified);
    return path;
  }

  std::string Document(const char* original, const char* parody, time_t modified) {
    const std::string path = root_ + "/song.lyr";
    WriteText(path, std::string("<ORIGINAL>\n") + original + "</ORIGINAL>\n<PARODY>\n" + parody +
                        "</PARODY>\n");
    SetModified(path, modified);
    return path;
  }

  static std::string root_;
};

std::string Recovery::root_;

TEST_F(Recovery, TypingWritesBothTextsAfterTheIntervalAndLeavesTheDocumentAlone) {
  const std::string doc = Document("old\n", "words\n", time(nullptr) - 60);
  ASSERT_EQ(OpenFile(originalTextBuf, parodyTextBuf, doc.c_str()), 0);
  const std::string before = ReadFile(doc);
  EXPECT_TRUE(FilesEndingIn(State(), ".dat").empty()) << "nothing unsaved yet";

  ParodyLyricsEditor->insert_position(parodyTextBuf->length());
  Type(ParodyLyricsEditor, "new");
  Type(OriginalLyricsEditor, "tune ");
  ASSERT_TRUE(WaitForRecoveryFile());
  RecoveredDocument read;
  ASSERT_TRUE(RecoveryFile::Parse(ReadFile(RecoveryFilePath()), &read));
  EXPECT_EQ(read.documentPath, doc);
  EXPECT_EQ(read.original, Text(originalTextBuf));
  EXPECT_EQ(read.parody, "words\nnew");
  EXPECT_EQ(ReadFile(doc), before);

  // Later typing reaches the file at the next autosave.
  Type(ParodyLyricsEditor, "er");
  const std::string path = RecoveryFilePath();
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kAutosaveSeconds + 3.0);
  while (std::chrono::steady_clock::now() < end && ReadFile(path).find("newer") == std::string::npos) {
    Fl::wait(0.05);
  }
  ASSERT_TRUE(RecoveryFile::Parse(ReadFile(path), &read));
  EXPECT_EQ(read.parody, "words\nnewer");
}

// From a failed autosave on, a crash loses what is typed: the window says so
// once, however many attempts fail, and once more when a copy is written
// again.
TEST_F(Recovery, AFailingAutosaveIsToldOnceAndSoIsItsReturn) {
  Type(ParodyLyricsEditor, "first");
  ASSERT_TRUE(WaitForRecoveryFile());
  // What is not a regular file is never written over, as a full disk
  // refuses the write.
  const std::string path = RecoveryFilePath();
  ASSERT_EQ(unlink(path.c_str()), 0);
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  for (int attempt = 0; attempt < 2; ++attempt) {
    Type(ParodyLyricsEditor, " more");
    RunEventLoopFor(kAutosaveSeconds + 0.5);
  }
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("could not save a recovery copy"), std::string::npos) << alerts[0];
  EXPECT_NE(alerts[0].find(State()), std::string::npos) << alerts[0];
  EXPECT_TRUE(messages.empty());

  ASSERT_EQ(rmdir(path.c_str()), 0);
  Type(ParodyLyricsEditor, " last");
  ASSERT_TRUE(WaitForRecoveryFile());
  RunEventLoopFor(0.2);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("again"), std::string::npos) << messages[0];
  EXPECT_EQ(alerts.size(), 1u);
  RecoveredDocument read;
  ASSERT_TRUE(RecoveryFile::Parse(ReadFile(path), &read));
  EXPECT_EQ(read.parody, "first more more last");
}

// Each way the changes are settled, against whether the file is still there.
TEST_F(Recovery, SaveAndDontSaveRemoveTheFileCancelKeepsIt) {
  struct Way {
    const char* name;
    void (*settle)();
    bool kept;
  };
  const Way ways[] = {
      {"Save", [] { cb_FileSaveButton(FileSaveButton, nullptr); }, false},
      {"New, then Don't Save", [] {
         answer = 2;
         cb_FileNewButton(FileNewButton, nullptr);
       }, false},
      {"New, then Cancel", [] {
         answer = 0;
         cb_FileNewButton(FileNewButton, nullptr);
       }, true},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    const std::string doc = Document("", "", time(nullptr) - 60);
    ASSERT_EQ(OpenFile(originalTextBuf, parodyTextBuf, doc.c_str()), 0);
    Type(ParodyLyricsEditor, "draft");
    ASSERT_TRUE(WaitForRecoveryFile());
    const std::string path = RecoveryFilePath();
    way.settle();
    EXPECT_EQ(access(path.c_str(), F_OK) == 0, way.kept);
    EXPECT_EQ(FilesIn(State()).empty(), !way.kept) << "the lock goes with the file";
    // Nothing unsaved any more: the autosave writes no new file.
    if (!way.kept) {
      Fl::wait(kAutosaveSeconds + 0.5);
      EXPECT_TRUE(FilesEndingIn(State(), ".dat").empty());
    }
    RemoveRecoveryFile();
    currentFileChanged = false;
  }
}

struct Offer {
  const char* name;
  bool named;             // the file names a document on disk
  int documentAge;        // seconds the document is older than the file (<0: newer)
  std::string content;    // "" for a good file of the texts below
  int answer;             // 0 Cancel, 1 Recover, 2 Don't Recover
  bool asked;
  bool recovered;
  const char* fileLeft;   // ".dat", ".damaged" or "" (gone)
};

TEST_F(Recovery, FilesLeftBehindAreOfferedAndSettledByTheAnswer) {
  const time_t now = time(nullptr);
  const Offer offers[] = {
      {"unnamed, Recover", false, 0, "", 1, true, true, ""},
      {"named and newer than its document, Recover", true, 60, "", 1, true, true, ""},
      {"Don't Recover removes the file", true, 60, "", 2, true, false, ""},
      {"Cancel keeps it for the next start", false, 0, "", 0, true, false, ".dat"},
      {"older than its document: asked, saying so, Recover", true, -60, "", 1, true, true, ""},
      {"older than its document, Cancel keeps it", true, -60, "", 0, true, false, ".dat"},
      {"damaged: set aside, not asked", false, 0, "TAVLEN RECOVERY 1\n0 5 5 00\nla", 1, false,
       false, ".damaged"},
      {"empty: set aside", true, 60, "\n", 1, false, false, ".damaged"},
  };
  for (const Offer& o : offers) {
    SCOPED_TRACE(o.name);
    Reset();
    const time_t fileTime = now - 100;
    const std::string doc = Document("old\n", "words\n", fileTime - o.documentAge);
    LoadStartupDocument(doc.c_str());
    RecoveredDocument left{o.named ? doc : "", "Twinkle\nlittle star\n", "Wrinkle\nlittle bat"};
    const std::string content = o.content.empty() ? RecoveryFile::Format(left) : o.content;
    LeaveFile("recovery-1-2", content, fileTime);
    answer = o.answer;

    OfferRecovery();
    EXPECT_EQ(questions, o.asked ? 1 : 0);
    if (o.asked) {
      EXPECT_NE(lastQuestion.find(o.named ? doc : "an unnamed document"), std::string::npos)
          << lastQuestion;
      EXPECT_EQ(lastQuestion.find("has changed on disk since") != std::string::npos,
                o.documentAge < 0)
          << lastQuestion;
    }
    const bool damaged = std::string(o.fileLeft) == ".damaged";
    ASSERT_EQ(alerts.size(), damaged ? 1u : 0u);
    if (damaged) {
      EXPECT_NE(alerts[0].find("recovery-1-2.damaged"), std::string::npos) << alerts[0];
    }
    if (o.recovered) {
      EXPECT_EQ(Text(originalTextBuf), left.original);
      EXPECT_EQ(Text(parodyTextBuf), left.parody);
      EXPECT_EQ(currentFileName ? currentFileName : "", left.documentPath);
      EXPECT_STREQ(MainAppWindow->label(), o.named ? doc.c_str() : "unnamed");
      EXPECT_TRUE(currentFileChanged);
      // Undo does not reach behind the recovered text; the column follows it.
      shelltest::ClickWidget(ParodyLyricsUndoButton);
      EXPECT_EQ(Text(parodyTextBuf), left.parody);
      const std::string column = Text(syllableTextBuf);
      UpdateSyllableDisplay();
      EXPECT_EQ(Text(syllableTextBuf), column);
      // This run's own file took over.
      RecoveredDocument own;
      ASSERT_TRUE(RecoveryFile::Parse(ReadFile(RecoveryFilePath()), &own));
      EXPECT_EQ(own.parody, left.parody);
    } else {
      EXPECT_EQ(Text(originalTextBuf), "old\n");
      EXPECT_EQ(Text(parodyTextBuf), "words\n");
      EXPECT_FALSE(currentFileChanged);
    }
    const std::string leftName = std::string("recovery-1-2") + o.fileLeft;
    EXPECT_EQ(access((State() + "/" + leftName).c_str(), F_OK) == 0, o.fileLeft[0] != '\0');
    if (o.fileLeft[0] == '\0' || damaged) {
      EXPECT_NE(access((State() + "/recovery-1-2.dat").c_str(), F_OK), 0);
    }
    // Asked once: the next start does not ask again about a settled file.
    questions = 0;
    alerts.clear();
    OfferRecovery();
    EXPECT_EQ(questions, std::string(o.fileLeft) == ".dat" ? 1 : 0);
    EXPECT_TRUE(alerts.empty()) << "a damaged file is not read again";
    RemoveRecoveryFile();
  }
}

// The recovery holds the texts; the notes outside the sections stay in the
// document's file and are written back when the recovered texts are saved.
TEST_F(Recovery, ARecoveredDocumentKeepsItsFilesNotesWhenSaved) {
  const time_t now = time(nullptr);
  const std::string doc = root_ + "/song.lyr";
  WriteText(doc, "notes on top\n<ORIGINAL>\nold\n</ORIGINAL>\n<PARODY>\nwords\n</PARODY>\n");
  SetModified(doc, now - 200);
  LeaveFile("recovery-1-2", RecoveryFile::Format(RecoveredDocument{doc, "Twinkle\n", "Wrinkle\n"}), now - 100);
  answer = 1;
  OfferRecovery();
  ASSERT_EQ(Text(parodyTextBuf), "Wrinkle\n");
  EXPECT_EQ(SaveFile(originalTextBuf, parodyTextBuf), 0);
  EXPECT_EQ(ReadFile(doc), "notes on top\n<ORIGINAL>\nTwinkle\n</ORIGINAL>\n<PARODY>\nWrinkle\n</PARODY>\n");
  RemoveRecoveryFile();
}

// A file whose run holds its lock is that run's: never offered, never touched.
TEST_F(Recovery, AFileOfARunStillGoingIsLeftAlone) {
  const std::string content = RecoveryFile::Format({"", "theirs\n", "theirs\n"});
  const std::string path = LeaveFile("recovery-3-4", content, time(nullptr) - 10);
  int fd = open((State() + "/recovery-3-4.lock").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  answer = 1;
  OfferRecovery();
  EXPECT_EQ(questions, 0);
  EXPECT_EQ(ReadFile(path), content);
  EXPECT_EQ(Text(parodyTextBuf), "");
  close(fd);

  // Once that run is gone, the file is offered.
  OfferRecovery();
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(Text(parodyTextBuf), "theirs\n");
  RemoveRecoveryFile();
}

}  // namespace

// The editing, view and help commands through their callbacks, in the
// program's real windows.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/gui.h"
#include "app/gui_undo.h"
#include "shell_test_support.h"

namespace {

using shelltest::Text;
using shelltest::Wheel;

// Receives the clipboard's text the way an editor would.
class ClipboardReader : public Fl_Widget {
public:
  ClipboardReader() : Fl_Widget(0, 0, 1, 1) {}
  void draw() override {}
  int handle(int event) override {
    if (event != FL_PASTE) return 0;
    text.assign(Fl::event_text(), static_cast<size_t>(Fl::event_length()));
    return 1;
  }
  std::string text;
};

std::string Clipboard() {
  static ClipboardReader* reader = new ClipboardReader();
  reader->text = "(nothing)";
  Fl::paste(*reader, 1);
  Fl::wait(0.05);
  return reader->text;
}

class Commands : public ::testing::Test {
protected:
  void SetUp() override {
    shelltest::BuildShellOnce();
    shelltest::ResetDocument();
    Fl::focus(nullptr);
    // Emptying the texts above is no edit of the user's.
    ClearLyricsUndo();
  }
};

TEST_F(Commands, EachUndoButtonRevertsItsOwnPanesLastEdit) {
  originalTextBuf->insert(0, "Roses are red\n");
  parodyTextBuf->insert(0, "Noses are red\n");
  currentFileChanged = false;

  const std::string oneRow = Text(syllableTextBuf);
  ASSERT_EQ(oneRow.size(), 6u);

  // A line feed makes the column rebuild; the edit is still the one undone.
  // (Inserted in front: an insert right after the last one joins it in the
  // same undo step.)
  parodyTextBuf->insert(0, "violets are blue\n");
  ASSERT_EQ(Text(syllableTextBuf).size(), 12u);
  cb_ParodyLyricsUndoButton(ParodyLyricsUndoButton, nullptr);
  EXPECT_EQ(Text(parodyTextBuf), "Noses are red\n");
  EXPECT_EQ(Text(syllableTextBuf), oneRow);
  EXPECT_TRUE(currentFileChanged);

  originalTextBuf->insert(0, "Violets are blue\n");
  cb_OriginalLyricsUndoButton(OriginalLyricsUndoButton, nullptr);
  EXPECT_EQ(Text(originalTextBuf), "Roses are red\n");

  // A rhyme lookup in between does not take the undo away.
  // (At the end: an insert where the last undo removed text would replace it.)
  parodyTextBuf->insert(parodyTextBuf->length(), "cheese is blue\n");
  originalTextBuf->select(10, 13);
  ASSERT_EQ(GetRhymes(rhymesTopTextBuf), 0);
  cb_ParodyLyricsUndoButton(ParodyLyricsUndoButton, nullptr);
  EXPECT_EQ(Text(parodyTextBuf), "Noses are red\n");

  // Nothing to undo (as in a freshly opened document): nothing happens.
  ClearLyricsUndo();
  cb_OriginalLyricsUndoButton(OriginalLyricsUndoButton, nullptr);
  EXPECT_EQ(Text(originalTextBuf), "Roses are red\n");
}

TEST_F(Commands, CtrlZInAnEditorRevertsItsLastEdit) {
  Fl::focus(ParodyLyricsEditor);
  shelltest::Type(ParodyLyricsEditor, "la la\n");
  ASSERT_EQ(Text(parodyTextBuf), "la la\n");
  shelltest::Key(ParodyLyricsEditor, 'z', "\x1a", FL_CTRL);
  // The typed words form undo steps of the parody's own, which the column's
  // rebuild after the line feed did not take over.
  EXPECT_EQ(Text(parodyTextBuf), "la ");
  shelltest::Key(ParodyLyricsEditor, 'z', "\x1a", FL_CTRL);
  EXPECT_EQ(Text(parodyTextBuf), "");
}

TEST_F(Commands, CutAndCopyTakeTheSelectedTextAndPasteGoesToTheFocus) {
  originalTextBuf->insert(0, "alpha beta\n");
  parodyTextBuf->insert(0, "one two\n");
  currentFileChanged = false;

  originalTextBuf->select(6, 10);
  cb_EditCopyButton(EditCopyButton, nullptr);
  EXPECT_EQ(Clipboard(), "beta");
  EXPECT_EQ(Text(originalTextBuf), "alpha beta\n");
  EXPECT_FALSE(currentFileChanged);

  // Selecting in one text while the other holds a selection leaves neither
  // selected, so the original's goes first.
  originalTextBuf->unselect();
  parodyTextBuf->select(0, 3);
  ASSERT_TRUE(parodyTextBuf->selected());
  cb_EditCutButton(EditCutButton, nullptr);
  EXPECT_EQ(Clipboard(), "one");
  EXPECT_EQ(Text(parodyTextBuf), " two\n");
  EXPECT_TRUE(currentFileChanged);

  // Nothing selected anywhere: Cut and Copy change nothing.
  cb_EditCutButton(EditCutButton, nullptr);
  cb_EditCopyButton(EditCopyButton, nullptr);
  EXPECT_EQ(Text(originalTextBuf), "alpha beta\n");
  EXPECT_EQ(Text(parodyTextBuf), " two\n");
  EXPECT_EQ(Clipboard(), "one");

  // Paste into the editor with the keyboard focus, at its cursor.
  Fl::copy("XYZ", 3, 1);
  Fl::focus(ParodyLyricsEditor);
  ParodyLyricsEditor->insert_position(4);
  cb_EditPasteButton(EditPasteButton, nullptr);
  Fl::wait(0.05);
  EXPECT_EQ(Text(parodyTextBuf), " twoXYZ\n");

  Fl::focus(OriginalLyricsEditor);
  OriginalLyricsEditor->insert_position(0);
  cb_EditPasteButton(EditPasteButton, nullptr);
  Fl::wait(0.05);
  EXPECT_EQ(Text(originalTextBuf), "XYZalpha beta\n");

  // The focus on the ribbon's tabs (after choosing the Edit tab): nothing.
  Fl::focus(MainMenuTab);
  cb_EditPasteButton(EditPasteButton, nullptr);
  Fl::wait(0.05);
  EXPECT_EQ(Text(originalTextBuf), "XYZalpha beta\n");
  EXPECT_EQ(Text(parodyTextBuf), " twoXYZ\n");
}

TEST_F(Commands, SyncScrollingPrintsItsTraceAndLinksBothEditors) {
  std::string lines;
  for (int i = 0; i < 200; i++) lines += "line " + std::to_string(i) + "\n";
  originalTextBuf->insert(0, lines.c_str());
  parodyTextBuf->insert(0, lines.c_str());
  Fl::wait(0.05);
  ASSERT_FALSE(syncScrollingOn);

  testing::internal::CaptureStdout();
  cb_ViewSyncScrollingButton(ViewSyncScrollingButton, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "SyncScrolling() called with syncScrollingOn set to 0\n");
  EXPECT_TRUE(syncScrollingOn);
  Wheel(OriginalLyricsEditor, 30);
  const int top = OriginalLyricsEditor->getTopLineNumber();
  EXPECT_GT(top, 1);
  EXPECT_EQ(ParodyLyricsEditor->getTopLineNumber(), top);
  EXPECT_EQ(SyllableCountDisplay->getTopLineNumber(), top);
  Wheel(ParodyLyricsEditor, 10);
  EXPECT_EQ(OriginalLyricsEditor->getTopLineNumber(), ParodyLyricsEditor->getTopLineNumber());

  testing::internal::CaptureStdout();
  cb_ViewSyncScrollingButton(ViewSyncScrollingButton, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "SyncScrolling() called with syncScrollingOn set to 1\n");
  EXPECT_FALSE(syncScrollingOn);
  const int parodyTop = ParodyLyricsEditor->getTopLineNumber();
  const int columnTop = SyllableCountDisplay->getTopLineNumber();
  Wheel(OriginalLyricsEditor, 30);
  EXPECT_NE(OriginalLyricsEditor->getTopLineNumber(), parodyTop);
  EXPECT_EQ(ParodyLyricsEditor->getTopLineNumber(), parodyTop);
  EXPECT_EQ(SyllableCountDisplay->getTopLineNumber(), columnTop);
  // The parody still drags the column along.
  Wheel(ParodyLyricsEditor, 5);
  EXPECT_EQ(SyllableCountDisplay->getTopLineNumber(), ParodyLyricsEditor->getTopLineNumber());
}

int ShownWindowsTitled(const char* title) {
  int n = 0;
  for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w)) {
    if (w->label() && std::string(w->label()) == title) n++;
  }
  return n;
}

TEST_F(Commands, HelpAboutAndClose) {
  if (theHelpWindow == nullptr) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);  // the repository root, with doc/
    ASSERT_LT(strlen(cwd), sizeof appPath);
    memcpy(appPath, cwd, strlen(cwd) + 1);
    CreateHelpDialog();
  }
  cb_HelpHelpButton(HelpHelpButton, nullptr);
  Fl::wait(0.1);
  EXPECT_TRUE(theHelpWindow->visible());
  theHelpWindow->hide();

  cb_HelpAboutButton(HelpAboutButton, nullptr);
  cb_HelpAboutButton(HelpAboutButton, nullptr);
  Fl::wait(0.1);
  EXPECT_TRUE(AboutWindow->shown());
  EXPECT_EQ(ShownWindowsTitled("About"), 1);
  cb_CloseAboutButton(CloseAboutButton, nullptr);
  Fl::wait(0.1);
  EXPECT_FALSE(theAboutWindow->visible());
  EXPECT_EQ(ShownWindowsTitled("About"), 0);
}

class Website : public Commands {
protected:
  void SetUp() override {
    Commands::SetUp();
    const char* path = getenv("PATH");
    oldPath_ = path ? path : "";
    char pattern[] = "/tmp/tavlen_web_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    alerts_.clear();
    showAlert = [](const char* text) { alerts_.push_back(text); };
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    std::string command = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(system(command.c_str()), 0);
  }
  std::string oldPath_;
  std::string dir_;
  static std::vector<std::string> alerts_;
};
std::vector<std::string> Website::alerts_;

TEST_F(Website, NoBrowserShowsTheToolkitsExplanation) {
  setenv("PATH", dir_.c_str(), 1);  // an empty folder: no browser anywhere
  cb_WebsiteButton(WebsiteButton, nullptr);
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_EQ(alerts_[0].rfind("Error: ", 0), 0u);
  EXPECT_GT(alerts_[0].size(), std::string("Error: ").size());
}

TEST_F(Website, ABrowserGetsTheButtonsAddress) {
  const std::string browser = dir_ + "/xdg-open";
  const std::string seen = dir_ + "/seen";
  {
    std::ofstream script(browser);
    script << "#!/bin/sh\necho \"$1\" > '" << seen << ".tmp' && mv '" << seen << ".tmp' '" << seen
           << "'\n";
  }
  ASSERT_EQ(chmod(browser.c_str(), 0755), 0);
  setenv("PATH", (dir_ + ":/bin:/usr/bin").c_str(), 1);
  cb_WebsiteButton(WebsiteButton, nullptr);
  EXPECT_TRUE(alerts_.empty());
  std::string address;
  for (int i = 0; i < 50 && address.empty(); i++) {
    usleep(100000);
    std::ifstream in(seen);
    std::getline(in, address);
  }
  EXPECT_EQ(address, WebsiteButton->label());
}

}  // namespace

// Copy, cut, paste, select all and middle-button paste against the real X
// clipboards, checked and fed by a second process (xclip); a large drop from
// another program (xdnd_source).

#include <gtest/gtest.h>  // before the toolkit: Xlib's macros break it

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/x.H>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/XSelections.h"
#include "tests/support/EventSynth.h"
#include "editor_marked_text.h"
#include "widgets/Fl_Text_Editor_2.h"

using namespace editor_test;
using namespace synth;

namespace {

const Key kCtrlA{'a', FL_CTRL, "\x01"};
const Key kCtrlC{'c', FL_CTRL, "\x03"};
const Key kCtrlV{'v', FL_CTRL, "\x16"};
const Key kCtrlX{'x', FL_CTRL, "\x18"};
const Key kCtrlInsert{FL_Insert, FL_CTRL, ""};
const Key kShiftInsert{FL_Insert, FL_SHIFT, ""};
const Key kShiftDelete{FL_Delete, FL_SHIFT, "\x7f"};
const Key kShiftRight{FL_Right, FL_SHIFT, ""};
const Key kRight{FL_Right, 0, ""};

class EditorClipboard : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (std::system("command -v xclip >/dev/null") != 0) haveXclip = false;
  }
  void SetUp() override {
    if (!haveXclip) GTEST_SKIP() << "xclip is not installed";
    window = new Fl_Double_Window(620, 200, "clipboard");
    editor = new Fl_Text_Editor_2(10, 10, 600, 180);
    window->end();
    editor->textfont(FL_COURIER);
    editor->buffer(&text);
    window->show();
    pump(0.1);
    giveInputFocus(window);
    Fl::focus(editor);
    takeBack();
  }
  void TearDown() override {
    if (!window) return;
    takeBack();
    window->hide();
    pump(0.02);
    delete window;
  }
  void load(const char* marked) {
    EditorState s = parseMarked(marked);
    loadMarked(&text, s);
    editor->insert_position(s.cursor);
  }
  std::string marked() { return renderMarked(&text, editor->insert_position()); }

  static bool haveXclip;
  Fl_Text_Buffer text;
  Fl_Double_Window* window = nullptr;
  Fl_Text_Editor_2* editor = nullptr;
};
bool EditorClipboard::haveXclip = true;

// Keys and the shell's Edit commands (kf_copy/kf_cut with key 0) put text on
// the clipboard that other programs paste.
TEST_F(EditorClipboard, CopyAndCutReachOtherPrograms) {
  struct Row {
    const char* name;
    Key key;           // key.key 0: the shell's call kf_copy(0, editor) / kf_cut(0, editor)
    bool shellCut;
    const char* start;
    const char* after;
    const char* clipboard;
  } rows[] = {
      {"Ctrl+C", kCtrlC, false, "Twinkle [twinkle]| little star", "Twinkle [twinkle]| little star", "twinkle"},
      {"Ctrl+Insert", kCtrlInsert, false, "[Twinkle]| twinkle", "[Twinkle]| twinkle", "Twinkle"},
      {"Ctrl+X", kCtrlX, false, "Twinkle [twinkle ]|little star", "Twinkle |little star", "twinkle "},
      {"Shift+Delete", kShiftDelete, false, "[How I ]|wonder", "|wonder", "How I "},
      {"Edit Copy", {0, 0, ""}, false, "up [above]| the world", "up [above]| the world", "above"},
      {"Edit Cut", {0, 0, ""}, true, "so [high]|\n", "so |\n", "high"},
      {"two-byte text", kCtrlC, false, "[caf\xc3\xa9]|", "[caf\xc3\xa9]|", "caf\xc3\xa9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    load(row.start);
    if (row.key.key)
      EXPECT_EQ(pressKey(window, row.key), 1);
    else if (row.shellCut)
      EXPECT_EQ(Fl_Text_Editor_2::kf_cut(0, editor), 1);
    else
      EXPECT_EQ(Fl_Text_Editor_2::kf_copy(0, editor), 1);
    EXPECT_EQ(marked(), row.after);
    EXPECT_EQ(readXSelection("clipboard"), row.clipboard);
  }
}

TEST_F(EditorClipboard, CopyWithNothingSelectedKeepsTheClipboard) {
  load("Twinkle [twinkle]| little star");
  pressKey(window, kCtrlC);
  load("Twinkle twinkle| little star");
  EXPECT_EQ(pressKey(window, kCtrlC), 1);
  EXPECT_EQ(Fl_Text_Editor_2::kf_copy(0, editor), 1);
  EXPECT_EQ(readXSelection("clipboard"), "twinkle");
}

TEST_F(EditorClipboard, SelectingPutsTextInThePrimarySelection) {
  load("Twin|kle twinkle");
  pressKey(window, kCtrlA);
  EXPECT_EQ(readXSelection("primary"), "Twinkle twinkle");
  pressKey(window, kRight);  // a plain move drops the selection and empties it
  EXPECT_EQ(readXSelection("primary"), "");
  load("Twin|kle twinkle");
  pressKey(window, kShiftRight);
  pressKey(window, kShiftRight);
  pressKey(window, kShiftRight);
  EXPECT_EQ(readXSelection("primary"), "kle");
}

// Text another program put on the clipboard arrives asynchronously.
TEST_F(EditorClipboard, PasteFromAnotherProgram) {
  struct Row {
    const char* name;
    Key key;
    const char* start;
    const char* expected;
  } rows[] = {
      {"Ctrl+V", kCtrlV, "Twinkle | star", "Twinkle little| star"},
      {"Shift+Insert", kShiftInsert, "Twinkle [twinkle]| star", "Twinkle little| star"},
      {"Edit Paste", {0, 0, ""}, "|star", "little|star"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    offerFromOtherProgram("clipboard", "little");
    load(row.start);
    editor->clear_changed();
    if (row.key.key)
      EXPECT_EQ(pressKey(window, row.key), 1);
    else
      EXPECT_EQ(Fl_Text_Editor_2::kf_paste(0, editor), 1);
    EXPECT_TRUE(pumpUntil([&] { return marked() == row.expected; }, 3.0)) << marked();
    EXPECT_TRUE(editor->changed());
    takeBack();
  }
}

TEST_F(EditorClipboard, MiddleButtonPastesThePrimarySelection) {
  offerFromOtherProgram("primary", "little ");
  load("Twinkle [twinkle]| star");
  editor->clear_changed();
  int x = 0, y = 0;
  ASSERT_TRUE(editor->position_to_xy(16, &x, &y));  // before "star"
  EXPECT_EQ(press(window, x, y + 5, 2), 1);
  release(window, x, y + 5, 2);
  EXPECT_TRUE(editor->changed());
  EXPECT_TRUE(pumpUntil([&] { return marked() == "Twinkle twinkle little |star"; }, 3.0)) << marked();
}

// Another program offers more text than one X request carries, so it sends
// it in pieces (the INCR transfer the toolkit's own reader crashes on). The
// whole text arrives after what was typed, and the sender is free again: a
// small paste right after works.
TEST_F(EditorClipboard, LargePasteFromAnotherProgramArrivesWhole) {
  std::string large;
  for (int line = 0; large.size() < 2u * 1024 * 1024; ++line)
    large += "line " + std::to_string(line) + " of a text larger than one X request\n";
  char path[] = "/tmp/tavlen_large_pasteXXXXXX";
  int fd = mkstemp(path);
  ASSERT_NE(fd, -1);
  ASSERT_EQ(write(fd, large.data(), large.size()), static_cast<ssize_t>(large.size()));
  close(fd);
  runWhilePumping(std::string("xclip -i -selection clipboard < ") + path + " >/dev/null 2>&1");
  std::remove(path);
  pump(0.1);

  load("typed before |");
  EXPECT_EQ(pressKey(window, kCtrlV), 1);
  const std::string expected = "typed before " + large;
  EXPECT_TRUE(pumpUntil([&] { return text.length() >= static_cast<int>(expected.size()); }, 10.0))
      << text.length() << " bytes";
  char* raw = text.text();
  EXPECT_TRUE(std::string(raw) == expected) << "the buffer holds " << text.length() << " bytes";
  free(raw);
  EXPECT_EQ(editor->insert_position(), static_cast<int>(expected.size()));

  offerFromOtherProgram("clipboard", "little");
  load("Twinkle | star");
  EXPECT_EQ(pressKey(window, kCtrlV), 1);
  EXPECT_TRUE(pumpUntil([&] { return marked() == "Twinkle little| star"; }, 3.0)) << marked();
}

// Another program drags a text larger than one X request onto the editor
// and drops it: the text comes in pieces (INCR) as a large paste does, and
// arrives whole where it was dropped; the sender hears that the drop is done.
TEST_F(EditorClipboard, LargeDropFromAnotherProgramArrivesWhole) {
  std::string large;
  for (int line = 0; large.size() < 2u * 1024 * 1024; ++line)
    large += "dropped line " + std::to_string(line) + " of a text larger than one X request\n";
  char path[] = "/tmp/tavlen_large_dropXXXXXX";
  int fd = mkstemp(path);
  ASSERT_NE(fd, -1);
  ASSERT_EQ(write(fd, large.data(), large.size()), static_cast<ssize_t>(large.size()));
  close(fd);

  load("typed before |");
  int x = 0, y = 0;
  ASSERT_TRUE(editor->position_to_xy(13, &x, &y));  // the end of the typed line
  const int rootX = window->x() + x + 40, rootY = window->y() + y + 5;
  const std::string output =
      runWhilePumping(std::string(TAVLEN_XDND_SOURCE) + " " + std::to_string(fl_xid(window)) + " " +
                          std::to_string(rootX) + " " + std::to_string(rootY) + " " + path +
                          " 2>&1; echo status=$?",
                      15.0);
  std::remove(path);
  EXPECT_NE(output.find("status=0"), std::string::npos) << output;
  const std::string expected = "typed before " + large;
  EXPECT_TRUE(pumpUntil([&] { return text.length() >= static_cast<int>(expected.size()); }, 5.0))
      << text.length() << " bytes";
  char* raw = text.text();
  EXPECT_TRUE(std::string(raw) == expected) << "the buffer holds " << text.length() << " bytes";
  free(raw);
}

}  // namespace

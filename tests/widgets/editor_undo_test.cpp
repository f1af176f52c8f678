// Undo and redo in the editor with a history attached, driven by events as
// the toolkit delivers them: which edits form one step (typing up to a word's
// end, a pause or a cursor move; a paste, a cut, a middle-button paste and a
// drop each alone), where Ctrl+Z leaves the insert position, and Ctrl+Y
// (bound to kf_redo as the program binds it) stepping back up.

#include <gtest/gtest.h>  // before the toolkit: Xlib's macros break it

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Text_Buffer.H>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/EventSynth.h"
#include "editor_marked_text.h"
#include "widgets/Fl_Text_Editor_2.h"
#include "widgets/TextUndoHistory.h"

using namespace editor_test;
using namespace synth;

namespace {

const Key kCtrlZ{'z', FL_CTRL, "\x1a"};
const Key kCtrlY{'y', FL_CTRL, "\x19"};
const Key kCtrlX{'x', FL_CTRL, "\x18"};
const Key kCtrlV{'v', FL_CTRL, "\x16"};
const Key kBackSpace{FL_BackSpace, 0, "\b"};
const Key kDelete{FL_Delete, 0, "\x7f"};
const Key kLeft{FL_Left, 0, ""};
const Key kRight{FL_Right, 0, ""};
const Key kEnter{FL_Enter, 0, "\r"};

double fakeNow = 100.0;
double FakeClock() { return fakeNow; }

// What the user does: 't' types text (a line feed is Enter), 'k' presses a
// key, 'c' clicks at pos, 'v' pastes text with Ctrl+V, 'm' pastes text as the
// selection clipboard with the middle button at pos, 'd' drops dragged text
// at pos, 'w' waits longer than a typing pause.
struct Action {
  char kind;
  const char* text = "";
  int pos = 0;
  Key key = {0, 0, ""};
};

Action typed(const char* text) { return {'t', text}; }
Action key(const Key& k) { return {'k', "", 0, k}; }
Action click(int pos) { return {'c', "", pos}; }
Action pasted(const char* text) { return {'v', text}; }
Action middlePasted(const char* text, int pos) { return {'m', text, pos}; }
Action dropped(const char* text, int pos) { return {'d', text, pos}; }
Action paused() { return {'w'}; }

struct Row {
  const char* name;
  const char* start;  // marked text, see editor_marked_text.h
  std::vector<Action> actions;
  std::vector<const char*> afterEachUndo;  // marked, until nothing is left
};

const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      {"a typed line is undone word by word", "|", {typed("roses are red")},
       {"roses are |", "roses |", "|"}},
      {"Enter ends a word", "|", {typed("la\nla")}, {"la\n|", "|"}},
      {"a pause ends a step", "|", {typed("ab"), paused(), typed("cd")}, {"ab|", "|"}},
      {"Left and Right end a step", "|", {typed("ab"), key(kLeft), key(kRight), typed("cd")},
       {"ab|", "|"}},
      {"a click ends a step", "|", {typed("ab"), click(2), typed("cd")}, {"ab|", "|"}},
      {"a Backspace run is one step, and typing on joins it", "one two|",
       {key(kBackSpace), key(kBackSpace), key(kBackSpace), typed("six")}, {"one two|"}},
      {"a Delete run is one step", "a|bcd", {key(kDelete), key(kDelete)}, {"abc|d"}},
      {"deleting after typing is a step of its own", "|", {typed("cat"), key(kBackSpace)},
       {"cat|", "|"}},
      {"typing over a selection is one step", "one [two]|", {typed("six")}, {"one two|"}},
      {"a paste between typing is a step of its own", "|",
       {typed("ab"), pasted("XY"), typed("cd")}, {"abXY|", "ab|", "|"}},
      {"a paste over a selection is one step", "a[b]|c", {pasted("XY")}, {"ab|c"}},
      {"a cut is a step of its own", "[one ]|two", {key(kCtrlX), typed("x")},
       {"|two", "one |two"}},
      {"a middle-button paste is a step of its own", "ab|",
       {typed("c"), middlePasted("XY", 0)}, {"|abc", "ab|"}},
      {"a drop is a step of its own", "ab|", {typed("c"), dropped("XY", 0)}, {"|abc", "ab|"}},
  };
  return table;
}

class EditorUndo : public ::testing::Test {
protected:
  void SetUp() override {
    window = new Fl_Double_Window(500, 200, "editor undo");
    editor = new Fl_Text_Editor_2(10, 10, 480, 180);
    window->end();
    editor->textfont(FL_COURIER);
    editor->buffer(&text);
    history = new TextUndoHistory(&text);
    history->clock(FakeClock);
    editor->undoHistory(history);
    editor->add_key_binding('y', FL_CTRL, Fl_Text_Editor_2::kf_redo);
    window->show();
    pump(0.1);
    giveInputFocus(window);
    Fl::focus(editor);
  }
  void TearDown() override {
    window->hide();
    pump(0.02);
    editor->undoHistory(nullptr);
    delete history;
    delete window;
  }

  void load(const char* marked) {
    EditorState s = parseMarked(marked);
    loadMarked(&text, s);
    editor->insert_position(s.cursor);
    if (history) history->clear();
  }
  std::string marked() { return renderMarked(&text, editor->insert_position()); }

  void clickAt(int pos, int button) {
    int x = 0, y = 0;
    ASSERT_TRUE(editor->position_to_xy(pos, &x, &y));
    y += 5;
    synth::click(window, x, y, 1, button);
  }

  void typeOne(char c) {
    if (c == '\n') {
      pressKey(window, kEnter);
      return;
    }
    const char s[2] = {c, '\0'};
    const Key k{static_cast<unsigned char>(c), 0, s};
    pressKey(window, k);
  }

  void perform(const Action& a) {
    switch (a.kind) {
      case 't':
        for (const char* c = a.text; *c; c++) {
          typeOne(*c);
          fakeNow += 0.1;
        }
        break;
      case 'k': pressKey(window, a.key); break;
      case 'c': clickAt(a.pos, 1); break;
      case 'v':
        Fl::copy(a.text, static_cast<int>(strlen(a.text)), 1);
        pressKey(window, kCtrlV);
        break;
      case 'm':
        Fl::copy(a.text, static_cast<int>(strlen(a.text)), 0);
        clickAt(a.pos, 2);
        break;
      case 'd': {
        int x = 0, y = 0;
        ASSERT_TRUE(editor->position_to_xy(a.pos, &x, &y));
        pointAt(window, x, y + 5);
        editor->handle(FL_DND_ENTER);
        editor->handle(FL_DND_DRAG);
        editor->handle(FL_DND_RELEASE);
        deliverPaste(editor, a.text);
        break;
      }
      case 'w': fakeNow += TextUndoHistory::kTypingPause + 0.5; break;
    }
    pump(0.01);  // let a paste from our own clipboard arrive
  }

  Fl_Text_Buffer text;
  Fl_Double_Window* window = nullptr;
  Fl_Text_Editor_2* editor = nullptr;
  TextUndoHistory* history = nullptr;
};

TEST_F(EditorUndo, CtrlZStepsDownThroughTheStepsAndCtrlYBackUp) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.name);
    load(row.start);
    for (const Action& a : row.actions) perform(a);
    std::vector<std::string> states = {marked()};

    for (const char* expected : row.afterEachUndo) {
      EXPECT_EQ(pressKey(window, kCtrlZ), 1);
      EXPECT_EQ(marked(), expected);
      states.push_back(marked());
    }
    EXPECT_EQ(pressKey(window, kCtrlZ), 0) << "nothing is left to undo";
    EXPECT_EQ(marked(), row.afterEachUndo.back());

    // Redo puts the insert position behind the text it puts back.
    for (size_t i = states.size() - 1; i > 0; i--) {
      EXPECT_EQ(pressKey(window, kCtrlY), 1);
      EXPECT_EQ(parseMarked(marked()).text, parseMarked(states[i - 1]).text);
    }
    EXPECT_EQ(pressKey(window, kCtrlY), 0) << "nothing is left to redo";
  }
}

// Undo and redo drop the selection (without deleting it) as the toolkit's
// undo does, and report the change.
TEST_F(EditorUndo, UndoAndRedoDropTheSelectionAndReportTheChange) {
  load("|");
  perform(typed("one two"));
  ASSERT_EQ(marked(), "one two|");
  for (const Key& k : {kCtrlZ, kCtrlY}) {
    text.select(0, 3);
    editor->clear_changed();
    pressKey(window, k);
    EXPECT_FALSE(text.selected());
    EXPECT_TRUE(editor->changed());
  }
  EXPECT_EQ(marked(), "one two|");
}

// Without a history the editor keeps the toolkit's own undo, which has no
// redo.
TEST_F(EditorUndo, WithoutAHistoryTheBuffersOwnUndoIsUsed) {
  editor->undoHistory(nullptr);
  delete history;
  history = nullptr;
  text.canUndo(1);
  load("|");
  perform(typed("ab"));
  EXPECT_EQ(pressKey(window, kCtrlZ), 1);
  EXPECT_EQ(marked(), "|");
  EXPECT_EQ(pressKey(window, kCtrlY), 0);
  EXPECT_EQ(marked(), "|");
}

}  // namespace

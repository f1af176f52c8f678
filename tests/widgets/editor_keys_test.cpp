// Keyboard editing through the real key path: each row sets up a text with
// its insert position and selection, sends key events with the code, state
// and text that X11 delivers, and checks the text, insert position,
// selection, insert mode, the last key's result and whether a change was
// reported. The same table is run against the toolkit's Fl_Text_Editor, whose
// behaviour ours follows, except for rows that use our own additions.

#include <gtest/gtest.h>  // before the toolkit: Xlib's macros break it

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/support/EventSynth.h"
#include "editor_marked_text.h"
#include "widgets/Fl_Text_Editor_2.h"

using namespace editor_test;
using namespace synth;

namespace {

// Keys as X11 reports them.
const Key kA{'a', 0, "a"};
const Key kX{'x', 0, "x"};
const Key kShiftA{'a', FL_SHIFT, "A"};
const Key kAltA{'a', FL_ALT, "a"};
const Key kCtrlA{'a', FL_CTRL, "\x01"};
const Key kCtrlC{'c', FL_CTRL, "\x03"};
const Key kCtrlQ{'q', FL_CTRL, "\x11"};
const Key kCtrlV{'v', FL_CTRL, "\x16"};
const Key kCtrlX{'x', FL_CTRL, "\x18"};
const Key kCtrlZ{'z', FL_CTRL, "\x1a"};
const Key kCtrlSlash{'/', FL_CTRL, "\x1f"};
const Key kEacute{0xe9, 0, "\xc3\xa9"};
const Key kTab{FL_Tab, 0, "\t"};
const Key kEnter{FL_Enter, 0, "\r"};
const Key kKpEnter{FL_KP_Enter, 0, "\r"};
const Key kBackSpace{FL_BackSpace, 0, "\b"};
const Key kDelete{FL_Delete, 0, "\x7f"};
const Key kCtrlDelete{FL_Delete, FL_CTRL, "\x7f"};
const Key kShiftDelete{FL_Delete, FL_SHIFT, "\x7f"};
const Key kInsert{FL_Insert, 0, ""};
const Key kShiftInsert{FL_Insert, FL_SHIFT, ""};
const Key kCtrlInsert{FL_Insert, FL_CTRL, ""};
const Key kCtrlShiftInsert{FL_Insert, FL_CTRL | FL_SHIFT, ""};
const Key kEscape{FL_Escape, 0, "\x1b"};
const Key kHome{FL_Home, 0, ""};
const Key kEnd{FL_End, 0, ""};
const Key kLeft{FL_Left, 0, ""};
const Key kRight{FL_Right, 0, ""};
const Key kUp{FL_Up, 0, ""};
const Key kDown{FL_Down, 0, ""};
const Key kShiftHome{FL_Home, FL_SHIFT, ""};
const Key kShiftLeft{FL_Left, FL_SHIFT, ""};
const Key kShiftRight{FL_Right, FL_SHIFT, ""};
const Key kCtrlHome{FL_Home, FL_CTRL, ""};
const Key kCtrlEnd{FL_End, FL_CTRL, ""};
const Key kCtrlLeft{FL_Left, FL_CTRL, ""};
const Key kCtrlRight{FL_Right, FL_CTRL, ""};
const Key kCtrlShiftRight{FL_Right, FL_CTRL | FL_SHIFT, ""};
const Key kCapsLockedA{'a', FL_CAPS_LOCK | FL_NUM_LOCK, "A"};
const Key kCapsLockedCtrlC{'c', FL_CTRL | FL_CAPS_LOCK, "\x03"};

// The clipboard holds this at the start of every row (the selection
// clipboard is whatever the keys leave there).
const char* const kClipboard = "<clip>";

enum Scope { BOTH, OURS_ONLY };

struct Row {
  const char* name;
  std::vector<Key> keys;
  const char* start;  // marked text, see editor_marked_text.h
  int modeBefore;     // insert mode: 1 insert, 0 overstrike
  const char* expected;
  int modeAfter;
  int result;        // of the last key
  bool changed;      // the last key reported a change
  int statusWidth;   // ours only
  Scope scope;
};

const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      // Typed text.
      {"letter", {kA}, "ab|c", 1, "aba|c", 1, 1, true, 0, BOTH},
      {"Shift+letter", {kShiftA}, "|x", 1, "A|x", 1, 1, true, 0, BOTH},
      {"Caps and Num Lock do not block typing", {kCapsLockedA}, "|x", 1, "A|x", 1, 1, true, 0, BOTH},
      {"Alt+a is not used and types nothing", {kAltA}, "ab|c", 1, "ab|c", 1, 0, false, 0, BOTH},
      {"unbound Ctrl+q is not used", {kCtrlQ}, "ab|c", 1, "ab|c", 1, 0, false, 0, BOTH},
      {"Tab is typed", {kTab}, "ab|c", 1, "ab\t|c", 1, 1, true, 0, BOTH},
      {"two-byte character", {kEacute}, "a|b", 1, "a\xc3\xa9|b", 1, 1, true, 0, BOTH},
      {"typing replaces the selection", {kX}, "[ab]|c", 1, "x|c", 1, 1, true, 0, BOTH},
      {"Escape is not used", {kEscape}, "ab|c", 1, "ab|c", 1, 0, false, 0, BOTH},

      // Overstrike.
      {"overstrike at line start", {kX}, "abc\n|def", 0, "abc\nx|ef", 0, 1, true, 0, BOTH},
      {"overstrike at line end keeps the line end", {kX}, "abc|\ndef", 0, "abcx|\ndef", 0, 1, true, 0, BOTH},
      {"overstrike at text end appends", {kX}, "abc|", 0, "abcx|", 0, 1, true, 0, BOTH},
      {"overstrike over a two-byte character", {kX}, "a|\xc3\xa9z", 0, "ax|z", 0, 1, true, 0, BOTH},
      {"overstrike a two-byte over one byte", {kEacute}, "a|bc", 0, "a\xc3\xa9|c", 0, 1, true, 0, BOTH},
      {"Tab overstrikes too", {kTab}, "|abc", 0, "\t|bc", 0, 1, true, 0, BOTH},

      // Enter.
      {"Enter inserting", {kEnter}, "ab|c", 1, "ab\n|c", 1, 1, true, 0, BOTH},
      {"Enter overstriking still inserts", {kEnter}, "ab|c", 0, "ab\n|c", 0, 1, true, 0, BOTH},
      {"keypad Enter", {kKpEnter}, "ab|c", 1, "ab\n|c", 1, 1, true, 0, BOTH},
      {"Enter replaces the selection", {kEnter}, "a[bc]|d", 1, "a\n|d", 1, 1, true, 0, BOTH},

      // Deleting.
      {"BackSpace", {kBackSpace}, "ab|c", 1, "a|c", 1, 1, true, 0, BOTH},
      {"BackSpace at 0 deletes nothing but reports", {kBackSpace}, "|abc", 1, "|abc", 1, 1, true, 0, BOTH},
      {"BackSpace over a two-byte character", {kBackSpace}, "a\xc3\xa9|b", 1, "a|b", 1, 1, true, 0, BOTH},
      {"BackSpace deletes the selection only", {kBackSpace}, "a[bc]|d", 1, "a|d", 1, 1, true, 0, BOTH},
      {"BackSpace joins lines", {kBackSpace}, "ab\n|cd", 1, "ab|cd", 1, 1, true, 0, BOTH},
      {"Delete", {kDelete}, "a|bc", 1, "a|c", 1, 1, true, 0, BOTH},
      {"Delete at the end deletes nothing but reports", {kDelete}, "abc|", 1, "abc|", 1, 1, true, 0, BOTH},
      {"Delete over a two-byte character", {kDelete}, "a|\xc3\xa9z", 1, "a|z", 1, 1, true, 0, BOTH},
      {"Ctrl+Delete deletes one character", {kCtrlDelete}, "a|bc", 1, "a|c", 1, 1, true, 0, BOTH},

      // Insert mode.
      {"Insert toggles to overstrike", {kInsert}, "ab|c", 1, "ab|c", 0, 1, false, 0, BOTH},
      {"Insert toggles back", {kInsert, kInsert}, "ab|c", 1, "ab|c", 1, 1, false, 0, BOTH},
      {"Ctrl+Shift+Insert toggles", {kCtrlShiftInsert}, "ab|c", 0, "ab|c", 1, 1, false, 0, BOTH},

      // Clipboard keys (the clipboard holds "<clip>").
      {"Shift+Insert pastes, mode kept", {kShiftInsert}, "ab|c", 1, "ab<clip>|c", 1, 1, true, 0, BOTH},
      {"Ctrl+V pastes over the selection", {kCtrlV}, "a[b]|c", 1, "a<clip>|c", 1, 1, true, 0, BOTH},
      {"paste overstrikes in overstrike mode", {kShiftInsert}, "|abcdefgh", 0, "<clip>|gh", 0, 1, true, 0, BOTH},
      {"Ctrl+Insert copies, mode kept", {kCtrlInsert, kEnd, kShiftInsert}, "[ab]|c", 1, "abcab|", 1, 1, true, 0,
       BOTH},
      {"Ctrl+C copies", {kCtrlC, kEnd, kCtrlV}, "[ab]|c", 1, "abcab|", 1, 1, true, 0, BOTH},
      {"Ctrl+C with Caps Lock", {kCapsLockedCtrlC, kEnd, kCtrlV}, "[ab]|c", 1, "abcab|", 1, 1, true, 0, BOTH},
      {"Ctrl+C with nothing selected is used", {kCtrlC}, "ab|c", 1, "ab|c", 1, 1, false, 0, BOTH},
      {"Shift+Delete cuts", {kShiftDelete}, "a[bc]|d", 1, "a|d", 1, 1, true, 0, BOTH},
      {"Ctrl+X cuts; paste brings it back", {kCtrlX, kEnd, kCtrlV}, "[ab]|c", 1, "cab|", 1, 1, true, 0, BOTH},
      {"Ctrl+X with nothing selected reports", {kCtrlX}, "ab|c", 1, "ab|c", 1, 1, true, 0, BOTH},
      {"Ctrl+A selects all, cursor stays", {kCtrlA}, "ab|c", 1, "[ab|c]", 1, 1, false, 0, BOTH},

      // Undo.
      {"Ctrl+Z undoes typing", {kX, kX, kCtrlZ}, "ab|c", 1, "ab|c", 1, 1, true, 0, BOTH},
      {"Ctrl+/ undoes too", {kBackSpace, kCtrlSlash}, "ab|c", 1, "ab|c", 1, 1, true, 0, BOTH},
      // The toolkit editor moves the insert position to a position that undo
      // never set; ours leaves it where it was.
      {"Ctrl+Z with nothing to undo", {kCtrlZ}, "ab|c", 1, "ab|c", 1, 0, true, 0, OURS_ONLY},
      {"Ctrl+Z keeps nothing selected", {kX, kCtrlA, kCtrlZ}, "ab|c", 1, "ab|c", 1, 1, true, 0, BOTH},

      // Moves.
      {"Home", {kHome}, "abc\nde|f", 1, "abc\n|def", 1, 1, false, 0, BOTH},
      {"Home with a status column of 3", {kHome}, "abc\nxyzde|f", 1, "abc\nxyz|def", 1, 1, false, 3, OURS_ONLY},
      {"Home on a line shorter than the status column", {kHome}, "abc\nx|y\nzzzz", 1, "abc\nxy|\nzzzz", 1, 1, false, 3,
       OURS_ONLY},
      {"Home with a status column of 3 from inside it", {kHome}, "abc\nx|yzdef", 1, "abc\nxyz|def", 1, 1, false, 3,
       OURS_ONLY},
      {"End", {kEnd}, "abc\n|def\nghi", 1, "abc\ndef|\nghi", 1, 1, false, 0, BOTH},
      {"Left", {kLeft}, "ab|c", 1, "a|bc", 1, 1, false, 0, BOTH},
      {"Left at 0", {kLeft}, "|abc", 1, "|abc", 1, 1, false, 0, BOTH},
      {"Right over a two-byte character", {kRight}, "a|\xc3\xa9z", 1, "a\xc3\xa9|z", 1, 1, false, 0, BOTH},
      {"Right drops the selection", {kRight}, "[ab]|c", 1, "abc|", 1, 1, false, 0, BOTH},
      {"Up and Down keep the column", {kUp, kUp, kDown, kDown}, "abcdef\nab\nabcd|ef", 1, "abcdef\nab\nabcd|ef", 1, 1,
       false, 0, BOTH},
      {"Up through a short line", {kUp, kUp}, "abcdef\nab\nabcd|ef", 1, "abcd|ef\nab\nabcdef", 1, 1, false, 0, BOTH},
      {"Down on the last line", {kDown}, "ab\ncd|", 1, "ab\ncd|", 1, 1, false, 0, BOTH},
      {"Shift+Right twice selects", {kShiftRight, kShiftRight}, "a|bcd", 1, "a[bc]|d", 1, 1, false, 0, BOTH},
      {"Shift+Right then Shift+Left", {kShiftRight, kShiftRight, kShiftLeft}, "a|bcd", 1, "a[b]|cd", 1, 1, false, 0,
       BOTH},
      {"Shift+Home selects to line start", {kShiftHome}, "x\nab|c", 1, "x\n[|ab]c", 1, 1, false, 0, BOTH},
      {"Ctrl+Right goes to the next word", {kCtrlRight}, "o|ne two", 1, "one |two", 1, 1, false, 0, BOTH},
      {"Ctrl+Right: $ and _ are word characters", {kCtrlRight}, "|a$b_c d", 1, "a$b_c |d", 1, 1, false, 0, BOTH},
      {"Ctrl+Left goes to the word start", {kCtrlLeft}, "one two th|ree", 1, "one two |three", 1, 1, false, 0, BOTH},
      {"Ctrl+Left at 0", {kCtrlLeft}, "|one", 1, "|one", 1, 1, false, 0, BOTH},
      {"Ctrl+Shift+Right selects a word", {kCtrlShiftRight}, "|one two", 1, "[one ]|two", 1, 1, false, 0, BOTH},
      {"Ctrl+Home", {kCtrlHome}, "abc\nde|f", 1, "|abc\ndef", 1, 1, false, 0, BOTH},
      {"Ctrl+End", {kCtrlEnd}, "ab|c\ndef", 1, "abc\ndef|", 1, 1, false, 0, BOTH},
  };
  return table;
}

template <class E>
struct Harness {
  Harness() {
    window = new Fl_Double_Window(500, 300, "keys");
    editor = new E(10, 10, 480, 280);
    window->end();
    editor->textfont(FL_COURIER);
    buffers.emplace_back(new Fl_Text_Buffer);
    buffer = buffers.back().get();
    editor->buffer(buffer);
    window->show();
    pump(0.1);
    Fl::focus(editor);
  }
  ~Harness() {
    window->hide();
    pump(0.02);
    delete window;
  }
  // A fresh buffer per row, so undo history does not leak between rows. The
  // old ones stay allocated: the toolkit keeps its undo state in globals
  // keyed by the buffer's address, and a new buffer at a recycled address
  // would inherit the last row's undo.
  void load(const Row& row) {
    buffers.emplace_back(new Fl_Text_Buffer);
    Fl_Text_Buffer* fresh = buffers.back().get();
    EditorState s = parseMarked(row.start);
    loadMarked(fresh, s);
    editor->buffer(fresh);
    buffer = fresh;
    editor->insert_position(s.cursor);
    editor->insert_mode(row.modeBefore);
    if constexpr (std::is_same_v<E, Fl_Text_Editor_2>) editor->setStatusColumnWidth(row.statusWidth);
    Fl::copy(kClipboard, static_cast<int>(strlen(kClipboard)), 1);
  }
  Fl_Double_Window* window;
  E* editor;
  Fl_Text_Buffer* buffer;
  std::vector<std::unique_ptr<Fl_Text_Buffer>> buffers;
};

template <class E>
void runTable(bool toolkit) {
  Harness<E> h;
  for (const Row& row : rows()) {
    if (toolkit && row.scope == OURS_ONLY) continue;
    SCOPED_TRACE(row.name);
    h.load(row);
    int result = -1;
    for (const Key& k : row.keys) {
      h.editor->clear_changed();
      result = sendKey(h.editor, k);
    }
    EXPECT_EQ(renderMarked(h.buffer, h.editor->insert_position()), row.expected);
    EXPECT_EQ(h.editor->insert_mode(), row.modeAfter);
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(h.editor->changed() != 0, row.changed);
  }
}

TEST(EditorKeys, Table) { runTable<Fl_Text_Editor_2>(false); }

TEST(EditorKeys, ToolkitEditorAgreesWithTheTable) { runTable<Fl_Text_Editor>(true); }

// Reads the scroll state both editors keep under the same names.
template <class E>
struct Probe : E {
  Probe(int X, int Y, int W, int H) : E(X, Y, W, H) {}
  int visibleLines() const { return this->mNVisibleLines; }
  int topLine() const { return this->mTopLineNum; }
};

// Sixty lines "l00\n" .. "l59\n": line k starts at 4 * k.
std::string sixtyLines() {
  std::string s;
  for (int i = 0; i < 60; ++i) s += "l" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\n";
  return s;
}

template <class E>
struct ScrollHarness {
  ScrollHarness() {
    window = new Fl_Double_Window(500, 300, "scroll keys");
    editor = new Probe<E>(10, 10, 230, 200);
    window->end();
    editor->buffer(&text);
    text.text(sixtyLines().c_str());
    window->show();
    pump(0.1);
    Fl::focus(editor);
  }
  ~ScrollHarness() {
    window->hide();
    pump(0.02);
    delete window;
  }
  Fl_Text_Buffer text;
  Fl_Double_Window* window;
  Probe<E>* editor;
};

// Page Down moves the insert position down by a screen less one line,
// keeping its column; Page Up back again.
template <class E>
void checkPageKeys() {
  ScrollHarness<E> h;
  const int page = h.editor->visibleLines() - 1;
  ASSERT_GT(page, 2);
  const Key pageDown{FL_Page_Down, 0, ""}, pageUp{FL_Page_Up, 0, ""};
  const Key shiftPageDown{FL_Page_Down, FL_SHIFT, ""};
  struct Step {
    Key key;
    int line;  // expected line of the insert position, column stays 1
    bool selectedFromStart;
  } steps[] = {
      {pageDown, page, false},
      {pageDown, 2 * page, false},
      {pageUp, page, false},
      {pageUp, 0, false},
      {pageUp, 0, false},
      {shiftPageDown, page, true},
  };
  h.editor->insert_position(1);
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << "key " << step.key.key << " to line " << step.line);
    EXPECT_EQ(sendKey(h.editor, step.key), 1);
    EXPECT_EQ(h.editor->insert_position(), 4 * step.line + 1);
    int start = 0, end = 0;
    bool selected = h.text.selection_position(&start, &end) != 0;
    EXPECT_EQ(selected, step.selectedFromStart);
    if (step.selectedFromStart) {
      EXPECT_EQ(start, 1);
      EXPECT_EQ(end, 4 * step.line + 1);
    }
    // The insert position stays in view.
    EXPECT_GE(step.line + 1, h.editor->topLine());
    EXPECT_LT(step.line + 1, h.editor->topLine() + h.editor->visibleLines());
  }
}

TEST(EditorScrollKeys, PageUpAndDown) { checkPageKeys<Fl_Text_Editor_2>(); }
TEST(EditorScrollKeys, ToolkitEditorAgreesOnPageUpAndDown) { checkPageKeys<Fl_Text_Editor>(); }

// Ctrl+Up/Down scroll this editor by one line and touch nothing else: the
// insert position and selection stay, and linked displays (the syllable
// column, the other editor) do not follow.
TEST(EditorScrollKeys, CtrlUpDownScrollOnlyThisEditor) {
  ScrollHarness<Fl_Text_Editor_2> h;
  h.window->begin();
  Fl_Text_Display_2* column = new Fl_Text_Display_2(250, 10, 60, 200);
  Probe<Fl_Text_Editor_2>* other = new Probe<Fl_Text_Editor_2>(320, 10, 170, 200);
  h.window->end();
  Fl_Text_Buffer columnText, otherText;
  columnText.text(sixtyLines().c_str());
  otherText.text(sixtyLines().c_str());
  column->buffer(&columnText);
  other->buffer(&otherText);
  h.editor->scrollMeToo(column);
  h.editor->scrollMeToo(other);
  h.editor->scroll(10, 0);
  h.text.select(41, 43);
  h.editor->insert_position(43);
  pump(0.05);

  const Key ctrlDown{FL_Down, FL_CTRL, ""}, ctrlUp{FL_Up, FL_CTRL, ""};
  struct Step {
    Key key;
    int top;
  } steps[] = {{ctrlDown, 11}, {ctrlDown, 12}, {ctrlUp, 11}};
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << "to top line " << step.top);
    EXPECT_EQ(sendKey(h.editor, step.key), 1);
    EXPECT_EQ(h.editor->getTopLineNumber(), step.top);
    EXPECT_EQ(h.editor->insert_position(), 43);
    EXPECT_EQ(renderMarked(&h.text, h.editor->insert_position()).substr(40, 6), "l[10]|");
    EXPECT_EQ(column->getTopLineNumber(), 1);
    EXPECT_EQ(other->getTopLineNumber(), 1);
  }
  h.editor->unScrollMeToo(column);
  h.editor->unScrollMeToo(other);
  delete column;  // before their buffers go
  delete other;
}

// Ctrl+Page Up/Down go to the top and the bottom of the page without
// scrolling. On a page that the text does not fill, the bottom is the end of
// the text (the toolkit editor goes to the start of the text instead).
TEST(EditorScrollKeys, CtrlPageUpAndDown) {
  ScrollHarness<Fl_Text_Editor_2> h;
  const Key ctrlPageDown{FL_Page_Down, FL_CTRL, ""}, ctrlPageUp{FL_Page_Up, FL_CTRL, ""};
  h.editor->scroll(10, 0);
  h.editor->insert_position(4 * 12 + 2);
  const int visible = h.editor->visibleLines();
  EXPECT_EQ(sendKey(h.editor, ctrlPageDown), 1);
  EXPECT_EQ(h.editor->insert_position(), 4 * (10 + visible - 2 - 1));
  EXPECT_EQ(h.editor->getTopLineNumber(), 10);
  EXPECT_EQ(sendKey(h.editor, ctrlPageUp), 1);
  EXPECT_EQ(h.editor->insert_position(), 4 * 9);
  EXPECT_EQ(h.editor->getTopLineNumber(), 10);

  h.text.text("one\ntwo\nthree");
  h.editor->insert_position(5);
  EXPECT_EQ(sendKey(h.editor, ctrlPageDown), 1);
  EXPECT_EQ(h.editor->insert_position(), h.text.length());
}

}  // namespace

namespace {

// Key functions that no default binding reaches, called as a program would
// bind them; the same rows hold for the toolkit editor.
enum KeyFunction { META_MOVE, META_SHIFT_MOVE, HOME, END, LEFT, RIGHT, UP, DOWN };

template <class E>
int callKeyFunction(KeyFunction f, int key, E* e) {
  switch (f) {
    case META_MOVE: return E::kf_meta_move(key, e);
    case META_SHIFT_MOVE: return E::kf_m_s_move(key, e);
    case HOME: return E::kf_home(0, e);
    case END: return E::kf_end(0, e);
    case LEFT: return E::kf_left(0, e);
    case RIGHT: return E::kf_right(0, e);
    case UP: return E::kf_up(0, e);
    case DOWN: return E::kf_down(0, e);
  }
  return -1;
}

template <class E>
void checkUnboundKeyFunctions() {
  struct FunctionRow {
    const char* name;
    KeyFunction function;
    int key;
    const char* start;
    const char* expected;
  } rows[] = {
      {"Meta+Up: text start", META_MOVE, FL_Up, "abc\nde|f", "|abc\ndef"},
      {"Meta+Down: text end", META_MOVE, FL_Down, "a|bc\ndef", "abc\ndef|"},
      {"Meta+Left: line start", META_MOVE, FL_Left, "abc\nde|f", "abc\n|def"},
      {"Meta+Right: line end", META_MOVE, FL_Right, "a|bc\ndef", "abc|\ndef"},
      {"Meta+Right drops the selection", META_MOVE, FL_Right, "[a]|bc\ndef", "abc|\ndef"},
      {"Meta+Shift+Right selects to line end", META_SHIFT_MOVE, FL_Right, "a|bc\ndef", "a[bc]|\ndef"},
      {"Meta+Shift+Up selects to text start", META_SHIFT_MOVE, FL_Up, "abc\nde|f", "[|abc\nde]f"},
      {"kf_home", HOME, 0, "abc\nde|f", "abc\n|def"},
      {"kf_end", END, 0, "abc\n|def", "abc\ndef|"},
      {"kf_left", LEFT, 0, "ab|c", "a|bc"},
      {"kf_right", RIGHT, 0, "ab|c", "abc|"},
      {"kf_up", UP, 0, "abc\nde|f", "ab|c\ndef"},
      {"kf_down", DOWN, 0, "ab|c\ndef", "abc\nde|f"},
  };
  Harness<E> h;
  for (const FunctionRow& row : rows) {
    SCOPED_TRACE(row.name);
    EditorState s = parseMarked(row.start);
    loadMarked(h.buffer, s);
    h.editor->insert_position(s.cursor);
    EXPECT_EQ(callKeyFunction(row.function, row.key, h.editor), 1);
    EXPECT_EQ(renderMarked(h.buffer, h.editor->insert_position()), row.expected);
  }
}

TEST(EditorKeyFunctions, UnboundOnes) { checkUnboundKeyFunctions<Fl_Text_Editor_2>(); }
TEST(EditorKeyFunctions, ToolkitEditorAgreesOnUnboundOnes) { checkUnboundKeyFunctions<Fl_Text_Editor>(); }

}  // namespace

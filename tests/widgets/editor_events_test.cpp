// The editor's own event handling, with events synthesised as the toolkit
// delivers them: paste, middle-button paste, dropping dragged text, focus and
// the widget callback, and keys it does not use reaching other widgets.

#include <gtest/gtest.h>  // before the toolkit: Xlib's macros break it

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Text_Buffer.H>

#include <string>

#include "tests/support/EventSynth.h"
#include "editor_marked_text.h"
#include "widgets/Fl_Text_Editor_2.h"

using namespace editor_test;
using namespace synth;

namespace {

int callbacks = 0;
void countCb(Fl_Widget*, void*) { ++callbacks; }

class EditorEvents : public ::testing::Test {
protected:
  void SetUp() override {
    callbacks = 0;
    window = new Fl_Double_Window(620, 240, "editor events");
    left = new Fl_Text_Editor_2(10, 10, 290, 180);
    right = new Fl_Text_Editor_2(320, 10, 290, 180);
    shortcutButton = new Fl_Button(10, 200, 120, 30, "Alt+A");
    shortcutButton->shortcut(FL_ALT + 'a');
    shortcutButton->callback(countCb);
    window->end();
    left->textfont(FL_COURIER);
    right->textfont(FL_COURIER);
    left->buffer(&leftText);
    right->buffer(&rightText);
    leftText.text("Twinkle twinkle little star\nHow I wonder what you are\n");
    rightText.text("Mary had a little lamb\n");
    window->show();
    pump(0.1);
    giveInputFocus(window);
    Fl::focus(left);
  }
  void TearDown() override {
    window->hide();
    pump(0.02);
    delete window;
  }

  // Window coordinates of a buffer position's left edge, mid-line.
  void pointOf(Fl_Text_Editor_2* e, int pos, int* x, int* y) {
    ASSERT_TRUE(e->position_to_xy(pos, x, y));
    *y += 5;
  }
  std::string marked(Fl_Text_Editor_2* e) { return renderMarked(e->buffer(), e->insert_position()); }

  Fl_Text_Buffer leftText, rightText;
  Fl_Double_Window* window = nullptr;
  Fl_Text_Editor_2* left = nullptr;
  Fl_Text_Editor_2* right = nullptr;
  Fl_Button* shortcutButton = nullptr;
};

TEST_F(EditorEvents, PasteEventTypesTextPerInsertMode) {
  struct Row {
    const char* name;
    const char* start;
    int insertMode;
    const char* pasted;  // null: an empty paste event
    const char* expected;
    bool changed;
  } rows[] = {
      {"insert", "ab|c", 1, "XY", "abXY|c", true},
      {"replace the selection", "a[b]|c", 1, "XY", "aXY|c", true},
      {"overstrike", "|abcd", 0, "XY", "XY|cd", true},
      {"no text: beep only", "a[b]|c", 1, nullptr, "a[b]|c", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EditorState s = parseMarked(row.start);
    loadMarked(&leftText, s);
    left->insert_position(s.cursor);
    left->insert_mode(row.insertMode);
    left->clear_changed();
    EXPECT_EQ(deliverPaste(left, row.pasted), 1);
    EXPECT_EQ(marked(left), row.expected);
    EXPECT_EQ(left->changed() != 0, row.changed);
  }
}

// A press with the middle button puts the insert position at the pointer and
// asks for the selection clipboard; it does not start a mouse selection.
TEST_F(EditorEvents, MiddleButtonPastesTheSelectionClipboardAtThePointer) {
  Fl::copy("<sel>", 5, 0);  // we own the selection clipboard: served at once
  rightText.select(0, 4);
  right->clear_changed();
  int x = 0, y = 0;
  pointOf(right, 5, &x, &y);  // between "Mary " and "had"
  EXPECT_EQ(press(window, x, y, 2), 1);
  EXPECT_EQ(marked(right), "Mary <sel>|had a little lamb\n");
  EXPECT_EQ(Fl::focus(), right);
  EXPECT_TRUE(right->changed());
  // Dragging with the middle button held selects nothing.
  EXPECT_EQ(moveTo(window, x + 60, y), 1);
  EXPECT_FALSE(rightText.selected());
  release(window, x + 60, y, 2);
  EXPECT_EQ(marked(right), "Mary <sel>|had a little lamb\n");
}

// Drag-and-drop as the toolkit delivers it to a target editor: enter and drag
// move the insert position to where the text would land; leaving puts it
// back; a drop clears the selection and the text arrives as FL_PASTE.
TEST_F(EditorEvents, DropShowsTheTargetAndLeavingRestoresTheCursor) {
  right->insert_position(3);
  int x = 0, y = 0;
  pointOf(right, 11, &x, &y);
  pointAt(window, x, y);
  EXPECT_EQ(right->handle(FL_DND_ENTER), 1);
  EXPECT_EQ(right->insert_position(), 11);
  EXPECT_EQ(Fl::focus(), right);
  pointOf(right, 16, &x, &y);
  pointAt(window, x, y);
  EXPECT_EQ(right->handle(FL_DND_DRAG), 1);
  EXPECT_EQ(right->insert_position(), 16);
  EXPECT_EQ(right->handle(FL_DND_LEAVE), 1);
  EXPECT_EQ(right->insert_position(), 3);
}

TEST_F(EditorEvents, DropOntoTheSameEditorInsertsACopy) {
  // "little " selected in the right editor and dragged to the line's start.
  rightText.select(11, 18);
  int x = 0, y = 0;
  pointOf(right, 0, &x, &y);
  pointAt(window, x, y);
  right->handle(FL_DND_ENTER);
  right->handle(FL_DND_DRAG);
  EXPECT_EQ(right->handle(FL_DND_RELEASE), 1);
  EXPECT_FALSE(rightText.selected());
  deliverPaste(right, "little ");
  EXPECT_EQ(marked(right), "little |Mary had a little lamb\n");
}

// With FL_WHEN_RELEASE (what the program uses) the callback runs when the
// editor loses the focus or is hidden after a change; FL_WHEN_CHANGED runs it
// for every edit; FL_WHEN_NOT_CHANGED also without a change.
TEST_F(EditorEvents, CallbackFollowsWhen) {
  const Key x{'x', 0, "x"};
  const Key right1{FL_Right, 0, ""};
  struct Row {
    const char* name;
    int when;
    Key key;
    int event;  // sent after the key
    int callbacks;
  } rows[] = {
      {"release: edit then unfocus", FL_WHEN_RELEASE, x, FL_UNFOCUS, 1},
      {"release: edit then hide", FL_WHEN_RELEASE, x, FL_HIDE, 1},
      {"release: no edit, unfocus", FL_WHEN_RELEASE, right1, FL_UNFOCUS, 0},
      {"release always: no edit, unfocus", FL_WHEN_RELEASE_ALWAYS, right1, FL_UNFOCUS, 1},
      {"changed: edit", FL_WHEN_CHANGED, x, FL_NO_EVENT, 1},
      {"changed: move", FL_WHEN_CHANGED, right1, FL_NO_EVENT, 0},
  };
  left->callback(countCb);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    left->when(row.when);
    left->clear_changed();
    callbacks = 0;
    Fl::focus(left);
    sendKey(left, row.key);
    if (row.event != FL_NO_EVENT) {
      EXPECT_EQ(left->handle(row.event), 1);
    }
    EXPECT_EQ(callbacks, row.callbacks);
  }
}

// Keys the editor does not use go back to the toolkit, which offers them to
// the window as shortcuts; keys it uses do not.
TEST_F(EditorEvents, UnusedKeysReachShortcuts) {
  struct Row {
    const char* name;
    Key key;
    int buttonPresses;
    const char* text;
  } rows[] = {
      {"Alt+a goes to the button", {'a', FL_ALT, "a"}, 1, "Mary had a little lamb\n"},
      {"a is typed", {'a', 0, "a"}, 0, "aMary had a little lamb\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    rightText.text("Mary had a little lamb\n");
    right->insert_position(0);
    Fl::focus(right);
    callbacks = 0;
    EXPECT_EQ(pressKey(window, row.key), 1);
    EXPECT_EQ(callbacks, row.buttonPresses);
    char* text = rightText.text();
    EXPECT_STREQ(text, row.text);
    free(text);
  }
}

TEST(EditorWithoutBuffer, UsesNoEvent) {
  Fl_Double_Window window(200, 100);
  Fl_Text_Editor_2 editor(0, 0, 200, 100);
  window.end();
  setKeyState({'a', 0, "a"});
  for (int event : {FL_KEYBOARD, FL_PUSH, FL_FOCUS, FL_PASTE, FL_DND_ENTER}) EXPECT_EQ(editor.handle(event), 0) << event;
}

// Our own binding list operations.
int marker(int, Fl_Text_Editor_2*) { return 42; }

TEST(EditorBindings, ListOperations) {
  Fl_Text_Editor_2 editor(0, 0, 100, 100);
  typedef Fl_Text_Editor_2 E;
  // Later table rows win: they were put at the front of the list.
  EXPECT_EQ(editor.bound_key_function(FL_Insert, FL_SHIFT), &E::kf_paste);
  EXPECT_EQ(editor.bound_key_function(FL_Insert, FL_CTRL), &E::kf_copy);
  EXPECT_EQ(editor.bound_key_function(FL_Insert, FL_CTRL | FL_SHIFT), &E::kf_insert);
  EXPECT_EQ(editor.bound_key_function(FL_Delete, FL_SHIFT), &E::kf_cut);
  EXPECT_EQ(editor.bound_key_function(FL_Delete, FL_CTRL), &E::kf_delete);
  EXPECT_EQ(editor.bound_key_function('q', FL_CTRL), nullptr);

  editor.add_key_binding('q', FL_CTRL, marker);
  EXPECT_EQ(editor.bound_key_function('q', FL_CTRL), &marker);
  // Removing matches the state exactly: -1 only removes an any-state binding.
  editor.remove_key_binding(FL_Insert, FL_TEXT_EDITOR_ANY_STATE);
  EXPECT_EQ(editor.bound_key_function(FL_Insert, 0), nullptr);
  EXPECT_EQ(editor.bound_key_function(FL_Insert, FL_SHIFT), &E::kf_paste);
  editor.remove_key_binding(FL_Insert, FL_ALT);  // none: no change
  EXPECT_EQ(editor.bound_key_function(FL_Insert, FL_CTRL), &E::kf_copy);

  editor.remove_all_key_bindings();
  EXPECT_EQ(editor.bound_key_function(FL_Enter, 0), nullptr);
  Fl_Text_Editor_2::Key_Binding* list = nullptr;
  editor.add_default_key_bindings(&list);
  int rows = 0;
  for (Fl_Text_Editor_2::Key_Binding* kb = list; kb; kb = kb->next) ++rows;
  EXPECT_EQ(rows, 47);
  // From the table's last row to its first.
  EXPECT_EQ(list->key, 'a');
  EXPECT_EQ(list->state, FL_CTRL);
  EXPECT_EQ(editor.bound_key_function(FL_Escape, 0, list), &E::kf_ignore);
  editor.remove_all_key_bindings(&list);
  EXPECT_EQ(list, nullptr);
}

// The context-menu handler: asked first by a right-button press (with the
// position under the pointer) and by the Menu key (with the insert
// position); what it declines does what it did without a handler.
int contextAnswer = 0;
int contextCalls = 0;
int contextPos = -1;
int contextY = 0;
int askContext(Fl_Text_Editor_2*, int pos, int, int y) {
  ++contextCalls;
  contextPos = pos;
  contextY = y;
  return contextAnswer;
}

TEST_F(EditorEvents, ARightPressOrTheMenuKeyAsksTheContextMenuHandlerFirst) {
  int x = 0, y = 0;
  pointOf(right, 5, &x, &y);   // on the "h" of "had"
  // Without a handler the press puts the insert position there: the
  // behaviour a declining handler keeps.
  right->insert_position(0);
  endClickSeries();
  click(window, x + 2, y, 1, FL_RIGHT_MOUSE);
  const int unhandled = right->insert_position();
  EXPECT_EQ(unhandled, 5);
  EXPECT_EQ(contextCalls, 0);

  right->contextMenuHandler(askContext);
  struct Row {
    const char* name;
    int answer;
    int positionAfter;
  } rows[] = {
      {"declined: the press moves the insert position", 0, unhandled},
      {"taken: nothing else happens", 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    contextAnswer = row.answer;
    contextCalls = 0;
    right->insert_position(0);
    endClickSeries();
    click(window, x + 2, y, 1, FL_RIGHT_MOUSE);
    EXPECT_EQ(contextCalls, 1);
    EXPECT_EQ(contextPos, 5);
    EXPECT_EQ(right->insert_position(), row.positionAfter);
  }
  // The left button never asks.
  contextCalls = 0;
  endClickSeries();
  click(window, x + 2, y, 1, FL_LEFT_MOUSE);
  EXPECT_EQ(contextCalls, 0);

  // The Menu key asks with the insert position, the menu's place below its
  // line; a declined key goes on to the key bindings.
  contextAnswer = 1;
  right->insert_position(8);
  int cx = 0, cy = 0;
  ASSERT_TRUE(right->position_to_xy(8, &cx, &cy));
  EXPECT_EQ(sendKey(right, Key{FL_Menu, 0, ""}), 1);
  EXPECT_EQ(contextCalls, 1);
  EXPECT_EQ(contextPos, 8);
  EXPECT_GT(contextY, cy);
  right->contextMenuHandler(nullptr);
}

}  // namespace

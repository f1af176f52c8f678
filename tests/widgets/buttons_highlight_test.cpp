// Ribbon buttons: hover highlight, the colour they fall back to, the menu
// button's event handling, and keeping the keyboard focus in the editor.

#include <gtest/gtest.h>  // before the toolkit: Xlib's macros break it

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Text_Buffer.H>

#include <algorithm>
#include <string>

#include "tests/support/EventSynth.h"
#include "tests/support/WindowPixels.h"
#include "widgets/Fl_EntryButton.h"
#include "widgets/Fl_Entry_Menu_Button.h"
#include "widgets/Fl_Text_Editor_2.h"

using namespace synth;

namespace {

int picked = 0;
void pickCb(Fl_Widget*, void* v) { picked = static_cast<int>(reinterpret_cast<long>(v)); }

Fl_Menu_Item recentItems[] = {
    {"first.lyr", 0, pickCb, reinterpret_cast<void*>(1L), 0, 0, 0, 0, 0},
    {"second.lyr", FL_ALT + 's', pickCb, reinterpret_cast<void*>(2L), 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
};
Fl_Menu_Item emptyTextItems[] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// What the menu looked like while it was open; filled by closeMenuSoon.
struct MenuWatch {
  bool opened = false;
  Fl_Color colorWhileOpen = 0;
  Fl_Widget* focusWhileOpen = nullptr;
  Fl_Widget* button = nullptr;
};

// Closes the menu that popup() is running (it grabs the pointer) with Escape.
void closeMenuCb(void* v) {
  MenuWatch* watch = static_cast<MenuWatch*>(v);
  Fl_Window* menuWindow = Fl::grab();
  if (!menuWindow) {
    Fl::repeat_timeout(0.02, closeMenuCb, v);
    return;
  }
  watch->opened = true;
  watch->colorWhileOpen = watch->button->color();
  watch->focusWhileOpen = Fl::focus();
  pressKey(menuWindow, {FL_Escape, 0, "\x1b"});
}

// Runs one event on a menu button; a menu it opens is closed again.
int runMenuEvent(Fl_Widget* button, int event, MenuWatch& watch) {
  watch.button = button;
  Fl::add_timeout(0.05, closeMenuCb, &watch);
  int result = button->handle(event);
  Fl::remove_timeout(closeMenuCb, &watch);
  return result;
}

class RibbonFixture : public ::testing::Test {
protected:
  void SetUp() override {
    picked = 0;
    window = new Fl_Double_Window(420, 220, "ribbon");
    entry = new Fl_EntryButton(10, 10, 100, 30, "Save");
    entry->box(FL_FLAT_BOX);
    entry->color(FL_BACKGROUND_COLOR);
    entry->callback(pickCb, reinterpret_cast<void*>(7L));
    recent = new Fl_Entry_Menu_Button(120, 10, 120, 30, "Open &Recent");
    recent->box(FL_FLAT_BOX);
    recent->color(FL_BACKGROUND_COLOR);
    recent->menu(recentItems);
    plain = new Fl_Button(250, 10, 100, 30, "plain");
    editor = new Fl_Text_Editor_2(10, 60, 400, 150);
    editor->buffer(&text);
    text.text("Twinkle twinkle little star\n");
    window->end();
    window->show();
    pump(0.2);
    giveInputFocus(window);
    Fl::focus(editor);
    moveTo(window, 415, 50);  // over nothing
  }
  void TearDown() override {
    window->hide();
    pump(0.05);
    delete window;
  }

  // Centre of a widget, in window coordinates.
  void pointAt(Fl_Widget* w) { moveTo(window, w->x() + w->w() / 2, w->y() + w->h() / 2); }
  void pointAway() { moveTo(window, 415, 50); }

  Fl_Text_Buffer text;
  Fl_Double_Window* window = nullptr;
  Fl_EntryButton* entry = nullptr;
  Fl_Entry_Menu_Button* recent = nullptr;
  Fl_Button* plain = nullptr;
  Fl_Text_Editor_2* editor = nullptr;
};

TEST_F(RibbonFixture, EntryButtonGoesBackToTheColourItHadAtEnter) {
  const Fl_Color custom = fl_rgb_color(0xdd, 0xee, 0xff);
  struct Row {
    const char* name;
    Fl_Color before;
    Fl_Color highlight;
    bool recolourWhileHovered;  // code sets FL_GREEN between enter and leave
    Fl_Color after;
  } rows[] = {
      {"background, default highlight", FL_BACKGROUND_COLOR, FL_WHITE, false, FL_BACKGROUND_COLOR},
      {"red face, custom highlight", FL_RED, custom, false, FL_RED},
      {"recoloured while hovered", FL_BACKGROUND_COLOR, custom, true, FL_BACKGROUND_COLOR},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    entry->color(row.before);
    entry->setHighlightColor(row.highlight);
    pointAt(entry);
    EXPECT_EQ(Fl::belowmouse(), entry);
    EXPECT_EQ(entry->color(), row.highlight);
    if (row.recolourWhileHovered) entry->color(FL_GREEN);
    pointAway();
    EXPECT_EQ(entry->color(), row.after);
  }
}

TEST_F(RibbonFixture, InactiveEntryButtonNeverHighlights) {
  entry->deactivate();
  pointAt(entry);
  EXPECT_EQ(entry->color(), FL_BACKGROUND_COLOR);
  entry->handle(FL_ENTER);
  EXPECT_EQ(entry->color(), FL_BACKGROUND_COLOR);
  pointAway();
  EXPECT_EQ(entry->color(), FL_BACKGROUND_COLOR);
}

TEST_F(RibbonFixture, MenuButtonAlwaysFallsBackToBackgroundColour) {
  recent->color(FL_RED);
  recent->setHighlightColor(FL_YELLOW);
  pointAt(recent);
  EXPECT_EQ(Fl::belowmouse(), recent);
  EXPECT_EQ(recent->color(), FL_YELLOW);
  pointAway();
  EXPECT_EQ(recent->color(), FL_BACKGROUND_COLOR);
}

TEST_F(RibbonFixture, MenuButtonWithoutMenuTextIsDead) {
  struct Row {
    const char* name;
    const Fl_Menu_Item* menu;
  } rows[] = {{"no menu", nullptr}, {"first item without text", emptyTextItems}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    recent->menu(row.menu);
    recent->color(FL_BACKGROUND_COLOR);
    pointAt(recent);
    EXPECT_EQ(recent->color(), FL_BACKGROUND_COLOR);
    for (int event : {FL_ENTER, FL_LEAVE, FL_FOCUS, FL_SHORTCUT}) EXPECT_EQ(recent->handle(event), 0) << event;
    setButtonState(1);
    MenuWatch watch;
    EXPECT_EQ(runMenuEvent(recent, FL_PUSH, watch), 0);
    EXPECT_FALSE(watch.opened);
    pointAway();
  }
}

// The toolkit menu button's rules for what opens the menu, and the highlight
// dropping before the menu shows.
TEST_F(RibbonFixture, MenuButtonEventTable) {
  struct Row {
    const char* name;
    Fl_Boxtype box;
    int type;
    int event;
    Key key;  // for FL_KEYBOARD/FL_SHORTCUT; key.key is the mouse button for FL_PUSH
    int result;
    bool opens;
    int picks;  // item whose callback ran, 0 none
  } rows[] = {
      {"left press, box, type 0", FL_FLAT_BOX, 0, FL_PUSH, {1, 0, ""}, 1, true, 0},
      {"right press, box, type 0", FL_FLAT_BOX, 0, FL_PUSH, {3, 0, ""}, 1, true, 0},
      {"left press, no box", FL_NO_BOX, 0, FL_PUSH, {1, 0, ""}, 0, false, 0},
      {"right press, no box", FL_NO_BOX, 0, FL_PUSH, {3, 0, ""}, 1, true, 0},
      {"left press, type POPUP3", FL_FLAT_BOX, Fl_Menu_Button::POPUP3, FL_PUSH, {1, 0, ""}, 0, false, 0},
      {"right press, type POPUP3", FL_FLAT_BOX, Fl_Menu_Button::POPUP3, FL_PUSH, {3, 0, ""}, 1, true, 0},
      {"space", FL_FLAT_BOX, 0, FL_KEYBOARD, {' ', 0, " "}, 1, true, 0},
      {"Ctrl+space", FL_FLAT_BOX, 0, FL_KEYBOARD, {' ', FL_CTRL, " "}, 0, false, 0},
      {"space without box", FL_NO_BOX, 0, FL_KEYBOARD, {' ', 0, " "}, 0, false, 0},
      {"other key", FL_FLAT_BOX, 0, FL_KEYBOARD, {'a', 0, "a"}, 0, false, 0},
      {"item shortcut Alt+s", FL_FLAT_BOX, 0, FL_SHORTCUT, {'s', FL_ALT, "s"}, 1, false, 2},
      {"no shortcut matches", FL_FLAT_BOX, 0, FL_SHORTCUT, {'q', FL_ALT, "q"}, 0, false, 0},
      {"focus with box", FL_FLAT_BOX, 0, FL_FOCUS, {0, 0, ""}, 1, false, 0},
      {"focus without box", FL_NO_BOX, 0, FL_FOCUS, {0, 0, ""}, 0, false, 0},
      {"other event", FL_FLAT_BOX, 0, FL_RELEASE, {0, 0, ""}, 0, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    picked = 0;
    recent->box(row.box);
    recent->type(row.type);
    recent->setHighlightColor(FL_YELLOW);
    pointAt(recent);
    ASSERT_EQ(recent->color(), FL_YELLOW);
    if (row.event == FL_PUSH) {
      setButtonState(row.key.key);
    } else {
      setKeyState(row.key);
    }
    MenuWatch watch;
    EXPECT_EQ(runMenuEvent(recent, row.event, watch), row.result);
    EXPECT_EQ(watch.opened, row.opens);
    if (watch.opened) {
      EXPECT_EQ(watch.colorWhileOpen, FL_BACKGROUND_COLOR) << "highlight must be off before the menu shows";
      EXPECT_EQ(recent->color(), FL_BACKGROUND_COLOR);
    }
    EXPECT_EQ(picked, row.picks);
    pointAway();
  }
}

// The ribbon works on the editor that has the focus, so pressing a ribbon
// button must leave the focus there. A plain toolkit button shows what would
// happen otherwise.
TEST_F(RibbonFixture, ClickingButtonsKeepsTheEditorFocused) {
  struct Row {
    const char* name;
    Fl_Widget* target;
    bool keepsFocus;
  } rows[] = {
      {"entry button", entry, true},
      {"menu button", recent, true},
      {"plain toolkit button", plain, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fl::focus(editor);
    ASSERT_EQ(Fl::focus(), editor);
    picked = 0;
    int x = row.target->x() + 5, y = row.target->y() + 5;
    MenuWatch watch;
    watch.button = row.target;
    Fl::add_timeout(0.05, closeMenuCb, &watch);
    EXPECT_EQ(press(window, x, y, 1), 1);
    release(window, x, y, 1);
    Fl::remove_timeout(closeMenuCb, &watch);
    pump(0.1);  // the focus changes that closing a menu window brings
    if (row.target == recent) {
      EXPECT_TRUE(watch.opened);
      EXPECT_EQ(watch.focusWhileOpen, editor);
    }
    if (row.target == entry) {
      EXPECT_EQ(picked, 7) << "the click still runs the command";
    }
    EXPECT_EQ(Fl::focus() == editor, row.keepsFocus) << "focus is on " << (Fl::focus() ? Fl::focus()->label() ? Fl::focus()->label() : "unlabelled" : "nothing");
  }
}

// The highlight is drawn, not only set: under the pointer the button's box
// shows the highlight colour, and the background again once it has gone.
TEST_F(RibbonFixture, TheHoveredButtonIsDrawnInTheHighlightColour) {
  const unsigned char highlight[3] = {0xcc, 0xe4, 0xf7};
  entry->setHighlightColor(fl_rgb_color(highlight[0], highlight[1], highlight[2]));
  auto highlightedShare = [&] {
    pump(0.1);
    const std::vector<unsigned char> p =
        screen::readPixels(window, entry->x(), entry->y(), entry->w(), entry->h());
    const int n = entry->w() * entry->h();
    int same = 0;
    for (int i = 0; i < n; ++i) same += std::equal(highlight, highlight + 3, &p[3 * i]);
    return static_cast<double>(same) / n;
  };
  pointAt(entry);
  // The label takes a little of the box; the rest is highlight.
  EXPECT_GT(highlightedShare(), 0.6);
  pointAway();
  EXPECT_EQ(highlightedShare(), 0.0);
}

}  // namespace

#include "widgets/Fl_Entry_Menu_Button.h"

Fl_Entry_Menu_Button::Fl_Entry_Menu_Button(int X, int Y, int W, int H, const char* label)
    : Fl_Menu_Button(X, Y, W, H, label), mHighlightColor(FL_WHITE) {
  clear_visible_focus();
}

Fl_Entry_Menu_Button::~Fl_Entry_Menu_Button() {}

// The highlight goes off first: popup() runs its own event loop until an item
// is picked, and the leave event that would restore the face colour may
// never reach us while the menu window has the pointer.
int Fl_Entry_Menu_Button::openMenu() {
  color(FL_BACKGROUND_COLOR);
  redraw();
  popup();
  return 1;
}

int Fl_Entry_Menu_Button::handle(int event) {
  // An empty menu (no items, or a first item without text) is a dead button.
  if (!menu() || !menu()->text) return 0;

  switch (event) {
    case FL_ENTER:
      color(mHighlightColor);
      redraw();
      return 1;
    case FL_LEAVE:
      color(FL_BACKGROUND_COLOR);
      redraw();
      return 1;
    case FL_PUSH:
      if (!box()) {
        if (Fl::event_button() != 3) return 0;
      } else if (type()) {
        if (!(type() & (1 << (Fl::event_button() - 1)))) return 0;
      }
      // Refused by the toolkit for a widget without visible focus, which
      // keeps the focus where it was.
      if (Fl::visible_focus()) Fl::focus(this);
      return openMenu();
    case FL_KEYBOARD:
      if (!box()) return 0;
      if (Fl::event_key() == ' ' && !(Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)))
        return openMenu();
      return 0;
    case FL_SHORTCUT:
      if (Fl_Widget::test_shortcut()) return openMenu();
      return test_shortcut() ? 1 : 0;
    case FL_FOCUS:
    case FL_UNFOCUS:
      if (box() && Fl::visible_focus()) {
        redraw();
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

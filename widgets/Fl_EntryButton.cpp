#include "widgets/Fl_EntryButton.h"

Fl_EntryButton::Fl_EntryButton(int X, int Y, int W, int H, const char* label)
    : Fl_Button(X, Y, W, H, label), mHighlightColor(FL_WHITE), mSavedColor(FL_BACKGROUND_COLOR) {
  // Without visible focus the toolkit refuses Fl::focus() for this button,
  // so a click cannot pull the keyboard focus out of an editor.
  clear_visible_focus();
}

Fl_EntryButton::~Fl_EntryButton() {}

int Fl_EntryButton::handle(int event) {
  // An inactive button behaves exactly like the toolkit's: no highlight.
  if (!active()) return Fl_Button::handle(event);

  switch (event) {
    case FL_ENTER:
      mSavedColor = color();
      color(mHighlightColor);
      redraw();
      return 1;
    case FL_LEAVE:
      color(mSavedColor);
      redraw();
      return 1;
    default:
      return Fl_Button::handle(event);
  }
}

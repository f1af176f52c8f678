#ifndef TAVLEN_WIDGETS_FL_ENTRY_MENU_BUTTON_H
#define TAVLEN_WIDGETS_FL_ENTRY_MENU_BUTTON_H

// The ribbon's pull-down button (Open Recent). It highlights like
// Fl_EntryButton while the pointer is over it, but always falls back to
// FL_BACKGROUND_COLOR, the face colour of every ribbon button, and drops the
// highlight before its menu opens. Event handling is otherwise the toolkit
// menu button's; it never takes the keyboard focus by clicking.

#include <FL/Fl.H>
#include <FL/Fl_Menu_Button.H>

class Fl_Entry_Menu_Button : public Fl_Menu_Button {
public:
  Fl_Entry_Menu_Button(int X, int Y, int W, int H, const char* label = 0);
  ~Fl_Entry_Menu_Button() override;

  int handle(int event) override;

  // Takes effect the next time the pointer enters; nothing is redrawn now.
  void setHighlightColor(Fl_Color color) { mHighlightColor = color; }
  Fl_Color getHighlightColor() const { return mHighlightColor; }

protected:
  Fl_Color mHighlightColor;

private:
  int openMenu();
};

#endif

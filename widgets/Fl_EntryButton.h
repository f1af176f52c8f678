#ifndef TAVLEN_WIDGETS_FL_ENTRYBUTTON_H
#define TAVLEN_WIDGETS_FL_ENTRYBUTTON_H

// A push button for the ribbon that lights up while the mouse pointer is over
// it. On enter it remembers whatever face colour it has at that moment and
// puts that colour back on leave, so code that recolours the button keeps
// working. It never takes the keyboard focus, so clicking a ribbon command
// leaves the caret in the editor the command works on.

#include <FL/Fl.H>
#include <FL/Fl_Button.H>

class Fl_EntryButton : public Fl_Button {
public:
  Fl_EntryButton(int X, int Y, int W, int H, const char* label = 0);
  ~Fl_EntryButton() override;

  int handle(int event) override;

  // Takes effect the next time the pointer enters; nothing is redrawn now.
  void setHighlightColor(Fl_Color color) { mHighlightColor = color; }
  Fl_Color getHighlightColor() const { return mHighlightColor; }

protected:
  Fl_Color mHighlightColor;
  Fl_Color mSavedColor;
};

#endif

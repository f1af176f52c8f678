// LateLines: the lines of one lyrics text whose marks (stress, spelling) may
// be outdated, from a line to the text's end. A document just read, or an
// edit whose effect reaches far, leaves them late; each feature's LateMarks
// makes them some lines at a time while the program is idle, or when the
// editor shows them. The idle work walks them with line starts of its own, so
// that the shell's line finders stay near the user's edits.
#ifndef TAVLEN_APP_LATELINES_H
#define TAVLEN_APP_LATELINES_H

#include <FL/Fl_Text_Buffer.H>

#include <climits>

#include "app/LineFinder.h"
#include "formats/RowEdit.h"

class LateLines {
public:
  static const int kNone = INT_MAX;

  // The text was replaced without its modify callbacks (a document read):
  // nothing is late, nothing known of its lines holds.
  void Reset(Fl_Text_Buffer* text) {
    from_ = kNone;
    IdleLines(text).Forget();
  }
  bool Waiting() const { return from_ != kNone; }
  // The first late line; kNone when none is.
  int From() const { return from_; }
  void Clear() { from_ = kNone; }
  // Every line from line on is late (as well as those already).
  void LateFrom(int line) {
    if (line < from_) from_ = line;
  }
  // The lines before end were made; none is late once end is past the text.
  void MadeBefore(int end, Fl_Text_Buffer* text);

  // Line starts of text for the idle work (forgotten when text changed).
  LineFinder& IdleLines(Fl_Text_Buffer* text);
  // An edit of text in lines: the late lines below it moved with it (the
  // edited lines are made at once anyway).
  void Edited(Fl_Text_Buffer* text, const RowEdit& edit, int pos, int nInserted, int nDeleted);

private:
  int from_ = kNone;
  Fl_Text_Buffer* text_ = nullptr;
  LineFinder lines_{nullptr};
};

#endif

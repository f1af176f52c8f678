/*
 * Keeps the first late line in step with finished work and edits, using a line finder replaced
 * when another buffer is passed.
 */
#include "app/LateLines.h"

#include <algorithm>

void LateLines::MadeBefore(int end, Fl_Text_Buffer* text) {
  from_ = IdleLines(text).StartOfLine(end) >= text->length() ? kNone : end;
}

LineFinder& LateLines::IdleLines(Fl_Text_Buffer* text) {
  if (text_ != text) {
    text_ = text;
    lines_ = LineFinder(text);
  }
  return lines_;
}

void LateLines::Edited(Fl_Text_Buffer* text, const RowEdit& edit, int pos, int nInserted, int nDeleted) {
  IdleLines(text).Edited(pos, nInserted, nDeleted, edit.breaksInserted, edit.breaksDeleted);
  if (from_ != kNone && from_ > edit.row)
    from_ = std::max(edit.row, from_ + edit.breaksInserted - edit.breaksDeleted);
}

#include "app/LineFinder.h"

int LineFinder::LineOf(int pos) {
  int line;
  if (pos >= anchorPos_) {
    line = anchorLine_ + buffer_->count_lines(anchorPos_, pos);
  } else {
    line = anchorLine_ - buffer_->count_lines(pos, anchorPos_);
  }
  MoveAnchor(buffer_->line_start(pos), line);
  return line;
}

int LineFinder::StartOfLine(int line) {
  int start;
  if (line >= anchorLine_) {
    start = buffer_->skip_lines(anchorPos_, line - anchorLine_);
  } else {
    start = buffer_->rewind_lines(anchorPos_, anchorLine_ - line);
  }
  // Past the last line break skip_lines stops at the end, which is then no
  // proof of where that line starts.
  if (start < buffer_->length()) MoveAnchor(start, line);
  return start;
}

void LineFinder::Edited(int pos, int nInserted, int nDeleted, int breaksInserted, int breaksDeleted) {
  // Text before pos is as it was, and with it every line start up to pos.
  if (anchorPos_ <= pos) return;
  if (anchorPos_ >= pos + nDeleted) {
    MoveAnchor(anchorPos_ + nInserted - nDeleted, anchorLine_ + breaksInserted - breaksDeleted);
  } else {
    Forget();  // the anchor's line start was deleted
  }
}

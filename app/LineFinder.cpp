#include "app/LineFinder.h"

#include <algorithm>

int LineFinder::LineOf(int pos) {
  if (known_.line >= 0 && known_.start <= pos && pos <= known_.end) return known_.line;
  int line;
  if (pos >= anchorPos_) {
    line = anchorLine_ + buffer_->count_lines(anchorPos_, pos);
  } else {
    line = anchorLine_ - buffer_->count_lines(pos, anchorPos_);
  }
  MoveAnchor(buffer_->line_start(pos), line);
  known_ = {line, anchorPos_, buffer_->line_end(pos)};
  return line;
}

int LineFinder::StartOfLine(int line) {
  int start;
  if (known_.line >= 0 && line == known_.line) {
    start = known_.start;
  } else if (known_.line >= 0 && line == known_.line + 1) {
    start = std::min(known_.end + 1, buffer_->length());
  } else if (line >= anchorLine_) {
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
  KeepKnownLine(pos, nInserted, nDeleted, breaksInserted, breaksDeleted);
  // Text before pos is as it was, and with it every line start up to pos.
  if (anchorPos_ <= pos) return;
  if (anchorPos_ >= pos + nDeleted) {
    MoveAnchor(anchorPos_ + nInserted - nDeleted, anchorLine_ + breaksInserted - breaksDeleted);
  } else {
    Forget();  // the anchor's line start was deleted
  }
}

// The known line follows an edit inside it or before it; one that adds or
// removes a line feed in it, or reaches its start, forgets it.
void LineFinder::KeepKnownLine(int pos, int nInserted, int nDeleted, int breaksInserted, int breaksDeleted) {
  if (known_.line < 0 || pos > known_.end) return;
  const int change = nInserted - nDeleted;
  if (pos + nDeleted < known_.start) {
    known_ = {known_.line + breaksInserted - breaksDeleted, known_.start + change, known_.end + change};
  } else if (pos >= known_.start && pos + nDeleted <= known_.end && breaksInserted == 0 && breaksDeleted == 0) {
    known_.end += change;
  } else {
    known_.line = -1;
  }
}

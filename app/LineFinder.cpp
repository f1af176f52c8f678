#include "app/LineFinder.h"

#include "widgets/BufferBytes.h"

#include <algorithm>

int LineFinder::LineOf(int pos) {
  for (const KnownLine& known : known_)
    if (known.Holds(pos)) return known.line;
  int line;
  if (pos >= anchorPos_) {
    line = anchorLine_ + buffer_->count_lines(anchorPos_, pos);
  } else {
    line = anchorLine_ - buffer_->count_lines(pos, anchorPos_);
  }
  MoveAnchor(BufferLineStart(buffer_, pos), line);
  Remember({line, anchorPos_, BufferLineEnd(buffer_, pos)});
  return line;
}

int LineFinder::StartOfLine(int line) {
  int start = -1;
  for (const KnownLine& known : known_) {
    if (known.line < 0) continue;
    if (line == known.line) start = known.start;
    if (line == known.line + 1) start = std::min(known.end + 1, buffer_->length());
  }
  const bool searched = start < 0;
  if (searched) {
    start = line >= anchorLine_ ? SkipLines(buffer_, anchorPos_, line - anchorLine_)
                                : RewindLines(buffer_, anchorPos_, anchorLine_ - line);
  }
  // Past the last line break the search stops at the end, which is then no
  // proof of where that line starts.
  if (start >= buffer_->length()) return start;
  MoveAnchor(start, line);
  if (searched) RememberIfLong(line, start);
  return start;
}

// A long line is kept as if it had been asked for by LineOf: the next
// questions about it (its end is the next line's start, its partner's
// marks follow every key in it) are answered without reading it again.
// A short line is not, so as not to push a long one out.
void LineFinder::RememberIfLong(int line, int start) {
  const int shortEnd = start + kLongLine;
  if (shortEnd >= buffer_->length() || FindByteForward(buffer_, start, shortEnd, '\n') >= 0) return;
  Remember({line, start, BufferLineEnd(buffer_, shortEnd)});
}

void LineFinder::Edited(int pos, int nInserted, int nDeleted, int breaksInserted, int breaksDeleted) {
  KeepKnownLines(pos, nInserted, nDeleted, breaksInserted, breaksDeleted);
  // Text before pos is as it was, and with it every line start up to pos.
  if (anchorPos_ <= pos) return;
  if (anchorPos_ >= pos + nDeleted) {
    MoveAnchor(anchorPos_ + nInserted - nDeleted, anchorLine_ + breaksInserted - breaksDeleted);
  } else if (known_[0].line >= 0) {
    MoveAnchor(known_[0].start, known_[0].line);  // the anchor's line start was deleted
  } else {
    MoveAnchor(0, 0);
  }
}

// Known lines after the edit move with the text. One the edit touched
// gives the line now holding the edit's start (its start and number are
// read from before the edit, its end from the inserted text or the old
// end) and, when line feeds were inserted, the line holding the edit's end.
// A line the edit deleted across, from an earlier line to a later one, is
// forgotten.
void LineFinder::KeepKnownLines(int pos, int nInserted, int nDeleted, int breaksInserted, int breaksDeleted) {
  const int change = nInserted - nDeleted;
  const int editEnd = pos + nDeleted;  // before the edit
  const int insertedEnd = pos + nInserted;
  KnownLine touched;
  for (KnownLine& known : known_) {
    if (known.line < 0 || pos > known.end) continue;
    if (editEnd < known.start) {
      known = {known.line + breaksInserted - breaksDeleted, known.start + change, known.end + change};
      continue;
    }
    if (touched.line < 0 && (pos >= known.start || editEnd <= known.end)) touched = known;
    known.line = -1;
  }
  if (touched.line < 0) return;
  const bool endsInside = editEnd <= touched.end;
  KnownLine first;
  if (pos >= touched.start) {
    first.line = touched.line;
    first.start = touched.start;
  } else {
    first.line = touched.line - breaksDeleted;  // every deleted line feed was before it
    first.start = BufferLineStart(buffer_, pos);
  }
  if (breaksInserted > 0) {
    first.end = FindByteForward(buffer_, pos, insertedEnd, '\n');
  } else {
    first.end = endsInside ? touched.end + change : BufferLineEnd(buffer_, insertedEnd);
  }
  Remember(first);
  if (breaksInserted > 0 && endsInside)
    Remember({first.line + breaksInserted, FindByteBackward(buffer_, pos, insertedEnd, '\n') + 1, touched.end + change});
}

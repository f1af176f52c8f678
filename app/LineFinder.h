// LineFinder: line numbers and line starts of one text buffer, counted from
// the last line it was asked about rather than from the text's start, so
// that finding the line of an edit costs the distance from the previous one
// (a few characters while typing) and not the length of the text.
#ifndef TAVLEN_APP_LINEFINDER_H
#define TAVLEN_APP_LINEFINDER_H

#include <FL/Fl_Text_Buffer.H>

class LineFinder {
public:
  explicit LineFinder(Fl_Text_Buffer* buffer) : buffer_(buffer) {}

  // The line (from 0) holding the character at pos.
  int LineOf(int pos);
  // The position of line's first character; the text's length past its end.
  int StartOfLine(int line);

  // Call from the buffer's modify callback, before asking anything: the
  // edit at pos replaced nDeleted characters holding breaksDeleted line
  // feeds by nInserted holding breaksInserted.
  void Edited(int pos, int nInserted, int nDeleted, int breaksInserted, int breaksDeleted);
  // The text was replaced without the modify callbacks (a document read).
  void Forget() {
    anchorPos_ = anchorLine_ = 0;
    known_[0] = known_[1] = KnownLine();
  }

private:
  // A line found lately, with its end (its line feed, or the text's length
  // for the last line), kept through edits inside it and through the
  // Return or Backspace that splits or joins it: keys in a long line find
  // their line without reading it.
  struct KnownLine {
    int line = -1;   // -1: none
    int start = 0;
    int end = 0;
    bool Holds(int pos) const { return line >= 0 && start <= pos && pos <= end; }
  };
  void KeepKnownLines(int pos, int nInserted, int nDeleted, int breaksInserted, int breaksDeleted);
  static const int kLongLine = 4096;
  void RememberIfLong(int line, int start);
  void Remember(const KnownLine& known) {
    known_[1] = known_[0];
    known_[0] = known;
  }

  void MoveAnchor(int lineStart, int line) {
    anchorPos_ = lineStart;
    anchorLine_ = line;
  }

  Fl_Text_Buffer* buffer_;
  // A line start and its line number, known to be right.
  int anchorPos_ = 0;
  int anchorLine_ = 0;
  // The last two lines found, the newest first; after a split, the lines
  // holding the edit's start and its end.
  KnownLine known_[2];
};

#endif

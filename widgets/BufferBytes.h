// Byte searches in a text buffer, read a block at a time. The buffer's own
// line_end() and line_start() decode each character on the way (its
// skip_lines() and rewind_lines() look at one byte at a time), which
// along a line of a megabyte takes longer than a keystroke may. A line feed
// (or a tab) is one byte that no UTF-8 character contains, so a byte search
// finds the same place.
#ifndef WIDGETS_BUFFERBYTES_H
#define WIDGETS_BUFFERBYTES_H

#include <FL/Fl_Text_Buffer.H>

#include <string>

// Characters from..to-1 of a buffer.
std::string TextRange(const Fl_Text_Buffer* buffer, int from, int to);

// The n-th (from 1) position in from..to-1 holding c, counted from
// either end, or -1.
int FindNthByteForward(const Fl_Text_Buffer* buffer, int from, int to, char c, int n);
int FindNthByteBackward(const Fl_Text_Buffer* buffer, int from, int to, char c, int n);
// First and last position in from..to-1 holding c, or -1.
inline int FindByteForward(const Fl_Text_Buffer* buffer, int from, int to, char c) {
  return FindNthByteForward(buffer, from, to, c, 1);
}
inline int FindByteBackward(const Fl_Text_Buffer* buffer, int from, int to, char c) {
  return FindNthByteBackward(buffer, from, to, c, 1);
}

// The buffer's skip_lines(), rewind_lines(), line_end() and line_start().
int SkipLines(const Fl_Text_Buffer* buffer, int pos, int nLines);
int RewindLines(const Fl_Text_Buffer* buffer, int pos, int nLines);
int BufferLineEnd(const Fl_Text_Buffer* buffer, int pos);
int BufferLineStart(const Fl_Text_Buffer* buffer, int pos);

#endif

// Byte searches in a text buffer, read a block at a time. The buffer's own
// line_end() and line_start() decode each character on the way, which
// along a line of a megabyte takes longer than a keystroke may. A line feed
// (or a tab) is one byte that no UTF-8 character contains, so a byte search
// finds the same place.
#ifndef WIDGETS_BUFFERBYTES_H
#define WIDGETS_BUFFERBYTES_H

#include <FL/Fl_Text_Buffer.H>

#include <string>

// Characters from..to-1 of a buffer.
std::string TextRange(const Fl_Text_Buffer* buffer, int from, int to);

// First position in from..to-1 holding c, or -1.
int FindByteForward(const Fl_Text_Buffer* buffer, int from, int to, char c);
// Last position in from..to-1 holding c, or -1.
int FindByteBackward(const Fl_Text_Buffer* buffer, int from, int to, char c);
// The buffer's line_end() and line_start().
int BufferLineEnd(const Fl_Text_Buffer* buffer, int pos);
int BufferLineStart(const Fl_Text_Buffer* buffer, int pos);

#endif

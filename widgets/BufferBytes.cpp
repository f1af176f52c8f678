/*
 * Searches copy the buffer's text out block by block, scan each copy and free it before the next.
 * The line helpers only choose a range and a count for the n-th byte searches, then turn the
 * position found, or -1, into a line boundary or an end of the text.
 */
#include "widgets/BufferBytes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The first blocks are small: most lines are short.
const int kFirstScanBytes = 256;
// Blocks grow fourfold up to this size: 256, 1024, 4096, 16384, then 65536 bytes.
const int kScanBytes = 64 * 1024;

}  // namespace

// Needs from <= to, both within the buffer: the length comes from their difference, not from the
// copy.
std::string TextRange(const Fl_Text_Buffer* buffer, int from, int to) {
  char* range = buffer->text_range(from, to);
  std::string text(range, static_cast<size_t>(to - from));
  free(range);
  return text;
}

int FindNthByteForward(const Fl_Text_Buffer* buffer, int from, int to, char c, int n) {
  for (int block = kFirstScanBytes; from < to; block = std::min(4 * block, kScanBytes)) {
    const int end = std::min(to, from + block);
    char* text = buffer->text_range(from, end);
    const char* const stop = text + (end - from);
    int found = -1;
    for (const char* hit = text; (hit = static_cast<const char*>(memchr(hit, c, static_cast<size_t>(stop - hit))));) {
      // n keeps counting down across blocks.
      if (--n == 0) {
        found = from + static_cast<int>(hit - text);
        break;
      }
      ++hit;
    }
    free(text);
    if (found >= 0) return found;
    from = end;
  }
  return -1;
}

int FindNthByteBackward(const Fl_Text_Buffer* buffer, int from, int to, char c, int n) {
  for (int block = kFirstScanBytes; from < to; block = std::min(4 * block, kScanBytes)) {
    const int start = std::max(from, to - block);
    char* text = buffer->text_range(start, to);
    int found = -1;
    for (size_t left = static_cast<size_t>(to - start); left > 0;) {
      const char* hit = static_cast<const char*>(memrchr(text, c, left));
      if (!hit) break;
      if (--n == 0) {
        found = start + static_cast<int>(hit - text);
        break;
      }
      // The next search ends just before this hit.
      left = static_cast<size_t>(hit - text);
    }
    free(text);
    if (found >= 0) return found;
    to = start;
  }
  return -1;
}

int SkipLines(const Fl_Text_Buffer* buffer, int pos, int nLines) {
  if (nLines <= 0) return pos;
  const int found = FindNthByteForward(buffer, pos, buffer->length(), '\n', nLines);
  return found < 0 ? buffer->length() : found + 1;
}

int RewindLines(const Fl_Text_Buffer* buffer, int pos, int nLines) {
  // The nearest line feed before pos only gives the current line's start, hence the extra one. In
  // "ab\ncd\nef", pos 7 and nLines 1 find the feed at 2 and return 3.
  const int found = FindNthByteBackward(buffer, 0, std::min(pos, buffer->length()), '\n', nLines + 1);
  return found < 0 ? 0 : found + 1;
}

int BufferLineEnd(const Fl_Text_Buffer* buffer, int pos) {
  // A pos on a line feed is its own line's end.
  const int found = FindByteForward(buffer, std::max(0, pos), buffer->length(), '\n');
  return found < 0 ? buffer->length() : found;
}

int BufferLineStart(const Fl_Text_Buffer* buffer, int pos) { return RewindLines(buffer, pos, 0); }

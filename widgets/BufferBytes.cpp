#include "widgets/BufferBytes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The first blocks are small: most lines are short.
const int kFirstScanBytes = 256;
const int kScanBytes = 64 * 1024;

}  // namespace

std::string TextRange(const Fl_Text_Buffer* buffer, int from, int to) {
  char* range = buffer->text_range(from, to);
  std::string text(range, static_cast<size_t>(to - from));
  free(range);
  return text;
}

int FindByteForward(const Fl_Text_Buffer* buffer, int from, int to, char c) {
  for (int block = kFirstScanBytes; from < to; block = std::min(4 * block, kScanBytes)) {
    const int end = std::min(to, from + block);
    char* text = buffer->text_range(from, end);
    const char* hit = static_cast<const char*>(memchr(text, c, static_cast<size_t>(end - from)));
    const int found = hit ? from + static_cast<int>(hit - text) : -1;
    free(text);
    if (found >= 0) return found;
    from = end;
  }
  return -1;
}

int FindByteBackward(const Fl_Text_Buffer* buffer, int from, int to, char c) {
  for (int block = kFirstScanBytes; from < to; block = std::min(4 * block, kScanBytes)) {
    const int start = std::max(from, to - block);
    char* text = buffer->text_range(start, to);
    const char* hit = static_cast<const char*>(memrchr(text, c, static_cast<size_t>(to - start)));
    const int found = hit ? start + static_cast<int>(hit - text) : -1;
    free(text);
    if (found >= 0) return found;
    to = start;
  }
  return -1;
}

int BufferLineEnd(const Fl_Text_Buffer* buffer, int pos) {
  const int found = FindByteForward(buffer, std::max(0, pos), buffer->length(), '\n');
  return found < 0 ? buffer->length() : found;
}

int BufferLineStart(const Fl_Text_Buffer* buffer, int pos) {
  const int found = FindByteBackward(buffer, 0, std::min(pos, buffer->length()), '\n');
  return found < 0 ? 0 : found + 1;
}

#include "formats/RowEdit.h"

#include <algorithm>
#include <cstring>

RowSpan RowEdit::ChangedRows(int oldRows, int newRows) const {
  if (MovesLinesBelow()) return {row, newRows, oldRows};
  // Same line count, so the same row count: an edit of a line past the
  // column's end (the last line of the longer text, not yet ended) shows
  // nowhere.
  const int end = std::max(row, std::min(LastLine() + 1, newRows));
  return {row, end, end};
}

// The blank rows are searched for as bytes, which is quick across a stanza
// of many thousand rows.
void WidenToStanzas(const std::vector<char>& blank, int rows, int* first, int* end) {
  const int lines = static_cast<int>(blank.size());
  if (*first > 0 && *first - 1 < lines) {
    const void* before = memrchr(blank.data(), 1, static_cast<size_t>(*first));
    *first = before ? static_cast<int>(static_cast<const char*>(before) - blank.data()) + 1 : 0;
  }
  if (*end < rows && *end < lines) {
    const void* after = memchr(blank.data() + *end, 1, static_cast<size_t>(lines - *end));
    *end = std::min(rows, after ? static_cast<int>(static_cast<const char*>(after) - blank.data()) : lines);
  }
}

#include "formats/RowEdit.h"

#include <algorithm>

RowSpan RowEdit::ChangedRows(int oldRows, int newRows) const {
  if (MovesLinesBelow()) return {row, newRows, oldRows};
  // Same line count, so the same row count: an edit of a line past the
  // column's end (the last line of the longer text, not yet ended) shows
  // nowhere.
  const int end = std::max(row, std::min(LastLine() + 1, newRows));
  return {row, end, end};
}

void WidenToStanzas(const std::vector<bool>& blank, int rows, int* first, int* end) {
  auto isBlank = [&](int k) { return k >= static_cast<int>(blank.size()) || blank[k]; };
  while (*first > 0 && !isBlank(*first - 1)) --*first;
  while (*end < rows && !isBlank(*end)) ++*end;
}

// RowEdit: an edit of one lyrics text told in lines, and what it changes in
// the syllable column, whose row k pairs line k of the original with line k
// of the parody. Toolkit-free, so the bookkeeping is tested on its own.
//
// Lines row..row+breaksDeleted of the text before the edit became lines
// row..row+breaksInserted after it; lines above are untouched and lines below
// moved by breaksInserted - breaksDeleted. Typing "x" in line 7 is {7, 0, 0};
// Enter there is {7, 0, 1}; Backspace at the start of line 8 is {7, 1, 0}.
#ifndef TAVLEN_FORMATS_ROWEDIT_H
#define TAVLEN_FORMATS_ROWEDIT_H

#include <algorithm>
#include <cstddef>
#include <vector>

// Rows first..end-1 of the column after an edit, standing where rows
// first..oldEnd-1 stood before it.
struct RowSpan {
  int first;
  int end;
  int oldEnd;
};

struct RowEdit {
  int row;
  int breaksDeleted;
  int breaksInserted;

  // The edited text's lines below the edit moved, so each later row pairs
  // them with other lines of the other text.
  bool MovesLinesBelow() const { return breaksDeleted != breaksInserted; }
  // The edited text's lines that are new or changed: row..LastLine().
  int LastLine() const { return row + breaksInserted; }

  // The rows whose content may differ, given the column's row count before
  // and after: the changed lines' rows, or every row from the edit down when
  // the lines below moved.
  RowSpan ChangedRows(int oldRows, int newRows) const;

  // Keeps one value per line of the edited text in step: the values of the
  // replaced lines make way for those of the new ones, which are left at
  // fill for the caller to compute; values below move with their lines.
  template <class T>
  void ShiftLines(std::vector<T>& perLine, T fill) const {
    const auto at = perLine.begin() + row + 1;
    if (breaksInserted > breaksDeleted) {
      perLine.insert(at, static_cast<size_t>(breaksInserted - breaksDeleted), fill);
    } else {
      perLine.erase(at, at + (breaksDeleted - breaksInserted));
    }
    std::fill(perLine.begin() + row, perLine.begin() + LastLine() + 1, fill);
  }
};

// How much of a replacement stays as it was: the units (rows, characters)
// at its start and at its end that are the same before and after, so that
// only the middle between them is written and redrawn. same(newUnit,
// oldUnit) compares one unit of each; the head and the tail never overlap.
struct EqualEnds {
  size_t head = 0;
  size_t tail = 0;
};

template <class Same>
EqualEnds FindEqualEnds(size_t oldCount, size_t newCount, Same same) {
  EqualEnds ends;
  while (ends.head < newCount && ends.head < oldCount && same(ends.head, ends.head)) ++ends.head;
  while (ends.tail < newCount - ends.head && ends.tail < oldCount - ends.head &&
         same(newCount - 1 - ends.tail, oldCount - 1 - ends.tail))
    ++ends.tail;
  return ends;
}

// Widens rows first..end-1 to whole stanzas: a stanza is a run of rows whose
// original line is not blank (blank[k] is 1 for a blank line k, else 0;
// rows past the original's lines are blank). A blank row at either edge
// ends the widening there, so an edit that joins two stanzas, or splits
// one, covers both parts.
void WidenToStanzas(const std::vector<char>& blank, int rows, int* first, int* end);

#endif

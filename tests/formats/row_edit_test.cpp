// RowEdit: which rows of the syllable column an edit of one text changes,
// and how values kept per line follow the lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/RowEdit.h"

namespace {

struct RowsCase {
  const char* name;
  RowEdit edit;
  int oldRows, newRows;
  RowSpan expected;
};

TEST(RowEdit, ChangedRowsAreTheEditedLinesOrAllFromTheEditDown) {
  const RowsCase cases[] = {
      {"a letter typed in row 7 of 60", {7, 0, 0}, 60, 60, {7, 8, 8}},
      {"a paste of three lines over three lines", {7, 2, 2}, 60, 60, {7, 10, 10}},
      {"Enter in row 7: every row below pairs other lines", {7, 0, 1}, 60, 61, {7, 61, 60}},
      {"Enter in a text shorter than the other: row count kept", {7, 0, 1}, 60, 60, {7, 60, 60}},
      {"Backspace joining rows 7 and 8", {7, 1, 0}, 60, 59, {7, 59, 60}},
      {"a letter in the longer text's unended last line, no row", {60, 0, 0}, 60, 60, {60, 60, 60}},
      {"the edit reaches past the last row", {58, 3, 3}, 60, 60, {58, 60, 60}},
      {"Enter at the end of the longer text adds the row above it", {60, 0, 1}, 60, 61, {60, 61, 60}},
      {"everything deleted", {0, 60, 0}, 60, 0, {0, 0, 60}},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RowSpan span = c.edit.ChangedRows(c.oldRows, c.newRows);
    EXPECT_EQ(span.first, c.expected.first);
    EXPECT_EQ(span.end, c.expected.end);
    EXPECT_EQ(span.oldEnd, c.expected.oldEnd);
  }
}

struct ShiftCase {
  const char* name;
  RowEdit edit;
  std::vector<int> before, after;   // 0 marks the values left to compute
};

TEST(RowEdit, ValuesPerLineMoveWithTheirLines) {
  const ShiftCase cases[] = {
      {"a letter typed: the line's value made way", {1, 0, 0}, {1, 2, 3}, {1, 0, 3}},
      {"Enter: one more line, those below moved down", {1, 0, 1}, {1, 2, 3}, {1, 0, 0, 3}},
      {"a join: one line fewer, those below moved up", {0, 1, 0}, {1, 2, 3, 4}, {0, 3, 4}},
      {"three lines replaced by one", {1, 2, 0}, {1, 2, 3, 4, 5}, {1, 0, 5}},
      {"one line replaced by three at the end", {2, 0, 2}, {1, 2, 3}, {1, 2, 0, 0, 0}},
  };
  for (const ShiftCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> values = c.before;
    c.edit.ShiftLines(values, 0);
    EXPECT_EQ(values, c.after);
  }
}

struct StanzaCase {
  const char* name;
  std::string lines;   // one character per original line: '-' blank, 'x' words
  int rows, first, end;
  int expectedFirst, expectedEnd;
};

TEST(RowEdit, WidenedToWholeStanzas) {
  const StanzaCase cases[] = {
      {"a line inside a stanza", "x-xxxx-x", 8, 3, 4, 2, 6},
      {"a line that joined two stanzas", "xxxxx", 5, 2, 3, 0, 5},
      {"a blank line: both neighbours, whose stanza it may just have split", "xx-xx", 5, 2, 3, 0, 5},
      {"a blank line at the start and one at the end of the edit", "x-xx-x", 6, 1, 5, 0, 6},
      {"rows past the original's end are blank", "xx", 5, 3, 4, 3, 4},
      {"the stanza ends at the last row", "xxxx", 3, 1, 2, 0, 3},
  };
  for (const StanzaCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char> blank;
    for (char line : c.lines) blank.push_back(line == '-');
    int first = c.first, end = c.end;
    WidenToStanzas(blank, c.rows, &first, &end);
    EXPECT_EQ(first, c.expectedFirst);
    EXPECT_EQ(end, c.expectedEnd);
  }
}

}  // namespace

// Only the middle of a replacement is written: what is the same at either
// end is counted, and the two ends never claim the same unit twice.
TEST(EqualEnds, CountTheSameUnitsAtEachEnd) {
  struct Case {
    const char* before;
    const char* after;
    size_t head;
    size_t tail;
  };
  const Case cases[] = {
      {"AABBA", "AABBA", 5, 0},   // nothing changed: all of it is head
      {"AABBA", "AACBA", 2, 2},   // one unit in the middle
      {"AAA", "AAAA", 3, 0},      // grown at the end: the tail cannot reuse the head
      {"AAA", "AA", 2, 0},
      {"ABC", "XBC", 0, 2},
      {"", "AB", 0, 0},
      {"AB", "", 0, 0},
      {"ABAB", "AB", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
    const std::string before = c.before, after = c.after;
    const EqualEnds ends = FindEqualEnds(before.size(), after.size(),
                                         [&](size_t now, size_t old) { return after[now] == before[old]; });
    EXPECT_EQ(ends.head, c.head);
    EXPECT_EQ(ends.tail, c.tail);
    EXPECT_LE(ends.head + ends.tail, std::min(before.size(), after.size()));
  }
}

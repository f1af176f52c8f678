// Insert position and cursor motion of our display: the status column
// limits of the left and right moves, up/down columns, word moves,
// overstrike, and keeping the insert position in view.

#include "display_harness.h"

#include <string>

namespace display_test {
namespace {

// Expected values in these tests are byte offsets into the shared buffer. Each display keeps its
// own insert position, so one can be moved without disturbing the other. The base fixture builds
// both displays anew for each test, so a status column or font set in one does not carry over.
class DisplayMotion : public DisplayPair {
 protected:
  // The base set-up has to run first because it creates the displays that the font is applied to.
  // With a fixed-width font, equal character columns lie at equal x, which the up and down moves
  // rely on.
  void SetUp() override {
    DisplayPair::SetUp();
    bothTextFont(FL_COURIER, 14);
  }
  // The buffer returns a malloc'ed copy that the caller owns, hence the free() once the string has
  // taken it.
  std::string text() const {
    char* t = buf->text();
    std::string s(t);
    free(t);
    return s;
  }
};

TEST_F(DisplayMotion, LeftAndRightKeepOutOfTheStatusColumn) {
  // The lines start at 0, 7, 14 and 17. With a column of 3 the second line's first allowed
  // position is 10, so a right move from 6 skips 7 to 9. Line "xy" ends at 16, before its edge at
  // 17, so the move stops there.
  buf->text("abcdef\nghijkl\nxy\nmnop");
  ours->setStatusColumnWidth(3);
  const struct {
    const char* what;
    int from;
    bool right;
    int result;
    int to;
  } moves[] = {
      {"right from a line's end lands behind the next line's column", 6, true, 1, 10},
      {"right inside a line", 10, true, 1, 11},
      {"right onto a line shorter than the column stops at its end", 13, true, 1, 16},
      {"right at the end of the text", 21, true, 0, 21},
      {"left from the column's edge goes to the line end before", 10, false, 1, 6},
      {"left past the column's edge", 11, false, 1, 10},
      {"left at 3", 3, false, 0, 3},
      {"left at 1", 1, false, 0, 1},
      {"left at 0", 0, false, 0, 0},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.what);
    ours->insert_position(m.from);
    EXPECT_EQ(m.result, m.right ? ours->move_right() : ours->move_left());
    EXPECT_EQ(m.to, ours->insert_position());
  }
}

TEST_F(DisplayMotion, WithoutStatusColumnLeftAndRightStepOneCharacterLikeTheToolkit) {
  buf->text("ab\xC3\xA9\ncd\n\nef");
  for (int pos = 0; pos <= buf->length(); pos = buf->next_char(pos)) {
    SCOPED_TRACE(pos);
    tk->insert_position(pos);
    ours->insert_position(pos);
    EXPECT_EQ(tk->move_right(), ours->move_right());
    EXPECT_EQ(tk->insert_position(), ours->insert_position());
    tk->insert_position(pos);
    ours->insert_position(pos);
    EXPECT_EQ(tk->move_left(), ours->move_left());
    EXPECT_EQ(tk->insert_position(), ours->insert_position());
    // At the end next_char() returns the length again, so the loop condition alone would never end
    // the loop.
    if (pos == buf->length()) break;
  }
}

TEST_F(DisplayMotion, UpAndDownThroughAShortLineKeepTheColumn) {
  buf->text("a long line of words\nab\nanother long line\nx");
  ours->insert_position(12);
  EXPECT_EQ(1, ours->move_down());
  EXPECT_EQ(23, ours->insert_position());  // end of "ab"
  EXPECT_EQ(1, ours->move_down());
  // Counting from the end of "ab" would give column 2, offset 26. Landing on 36 shows that column
  // 12 is remembered across the short line.
  EXPECT_EQ(24 + 12, ours->insert_position());
  EXPECT_EQ(1, ours->move_up());
  EXPECT_EQ(1, ours->move_up());
  EXPECT_EQ(12, ours->insert_position());
  EXPECT_EQ(0, ours->move_up());
  ours->insert_position(buf->length());
  EXPECT_EQ(0, ours->move_down());
}

TEST_F(DisplayMotion, WordMovesTreatDollarAndUnderscoreAsWordCharacters) {
  // "$bar_baz" spans 4 to 11 as one word, so next from 5 skips the comma and space to 14. The
  // hyphen at 17 does separate words, which makes 18 a stop.
  buf->text("foo $bar_baz, qux-quux  end");
  const struct {
    int from;
    int next;
    int previous;
  } cases[] = {
      {0, 4, 0}, {1, 4, 0}, {5, 14, 4}, {12, 14, 4}, {14, 18, 4}, {18, 24, 14}, {24, 27, 18},
      {27, 27, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    ours->insert_position(c.from);
    ours->next_word();
    EXPECT_EQ(c.next, ours->insert_position());
    ours->insert_position(c.from);
    ours->previous_word();
    EXPECT_EQ(c.previous, ours->insert_position());
  }
}

TEST_F(DisplayMotion, OverstrikeReplacesWholeCharactersAndStopsAtTheLineEnd) {
  // "\xC3\xA9" is one character of two bytes: overstriking it with "x" removes both, and typing it
  // moves the cursor from 1 to 3. The literals are split because a following "b" or "c" would be
  // read as part of the hex escape.
  const struct {
    const char* before;
    int at;
    const char* typed;
    const char* after;
    int cursor;
  } cases[] = {
      {"abc\ndef", 3, "x", "abcx\ndef", 4},
      {"abc\ndef", 1, "xy", "axy\ndef", 3},
      {"abc\ndef", 2, "xyz", "abxyz\ndef", 5},
      {"a\xC3\xA9" "b", 1, "x", "axb", 2},
      {"abc", 1, "\xC3\xA9", "a\xC3\xA9" "c", 3},
      {"ab", 2, "x", "abx", 3},
      {"abc", 1, "", "a c", 1},
      {"a\tb", 1, "", "a\tb", 1},
      {"ab\n", 2, "", "ab\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " <- " + c.typed);
    std::string results[2];
    int cursors[2];
    for (int side = 0; side < 2; ++side) {
      // Both displays edit the same buffer, so the text is reset for each side and its result
      // saved before the other side runs.
      buf->text(c.before);
      if (side == 0) {
        tk->insert_position(c.at);
        tk->overstrike(c.typed);
        cursors[0] = tk->insert_position();
      } else {
        ours->insert_position(c.at);
        ours->overstrike(c.typed);
        cursors[1] = ours->insert_position();
      }
      results[side] = text();
    }
    EXPECT_EQ(c.after, results[1]);
    EXPECT_EQ(c.cursor, cursors[1]);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(cursors[0], cursors[1]);
  }
}

TEST_F(DisplayMotion, InsertPutsTheCursorBehindTheText) {
  buf->text("one\ntwo");
  ours->insert_position(4);
  ours->insert("new ");
  EXPECT_EQ("one\nnew two", text());
  EXPECT_EQ(8, ours->insert_position());
  // Out-of-range positions are clamped to the ends of the text.
  ours->insert_position(-5);
  EXPECT_EQ(0, ours->insert_position());
  ours->insert_position(1000);
  EXPECT_EQ(buf->length(), ours->insert_position());
}

TEST_F(DisplayMotion, ShowInsertPositionKeepsItOnTheSecondToLastRow) {
  std::string s;
  for (int i = 0; i < 200; ++i) s += "row " + std::to_string(i) + "\n";
  buf->text(s.c_str());
  const int target = buf->skip_lines(0, 100) + 2;
  ours->insert_position(target);
  ours->show_insert_position();
  int x = 0, y = 0;
  // The conversion fails for a position outside the shown lines, so the row is computed only once
  // it is known to be in view.
  ASSERT_TRUE(ours->position_to_xy(target, &x, &y));
  EXPECT_EQ(ours->visibleLines() - 2, (y - ours->textY()) / ours->lineHeight());
  // Moving back above the shown text puts it on the top row.
  const int early = buf->skip_lines(0, 10);
  ours->insert_position(early);
  ours->show_insert_position();
  // Top lines count from 1, so skipping 10 lines gives 11.
  EXPECT_EQ(11, ours->topLine());
  EXPECT_EQ(early, ours->firstChar());
}

}  // namespace
}  // namespace display_test

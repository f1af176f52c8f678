// LateMarks, the scheduler the stress marks and the spelling underlines
// leave their late lines to: the lines an editor shows are made at once and
// not again at the next call, the rest in idle turns of the size given, in
// order and each line once; an edit above the late lines moves them with
// it; marks that cannot be made drop what is late.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/LateMarks.h"
#include "shell_test_support.h"

using namespace shelltest;

namespace {

struct Made {
  bool parody;
  int first;
  int end;
};
std::vector<Made> made;
bool canMake = true;

bool CanMake(bool) { return canMake; }
void Record(bool parody, int first, int end, LineFinder&, LineFinder&) { made.push_back({parody, first, end}); }

const int kLines = 300;
const int kLinesPerTurn = 40;

class LateMarksTest : public ::testing::Test {
protected:
  void SetUp() override {
    BuildShellOnce();
    ResetDocument();
    ReplaceDocumentTextsQuietly(NumberedLines(kLines), NumberedLines(kLines));
    made.clear();
    canMake = true;
    shown_ = ParodyLyricsEditor->getVisibleLineCount();
    ASSERT_EQ(ParodyLyricsEditor->getTopLineNumber(), 1);
    ASSERT_EQ(OriginalLyricsEditor->getVisibleLineCount(), shown_);
    ASSERT_GT(shown_, 0);
    ASSERT_LT(shown_ + 2 * kLinesPerTurn, kLines) << "the editors show too much of the text";
  }
  void TearDown() override { ResetDocument(); }

  void RunIdleTurns() {
    while (marks_.Waiting()) Fl::wait(0);
  }
  // The lines made in idle time: each text's turns follow each other
  // without a gap from first to past the text's last line.
  static void ExpectTurnsFrom(const std::vector<Made>& turns, bool parody, int first) {
    ASSERT_FALSE(turns.empty());
    int next = first;
    for (const Made& turn : turns) {
      EXPECT_EQ(turn.parody, parody);
      EXPECT_EQ(turn.first, next);
      EXPECT_EQ(turn.end, turn.first + kLinesPerTurn);
      next = turn.end;
    }
    EXPECT_GE(next, kLines);
    EXPECT_LT(turns.back().first, kLines);
  }

  LateMarks marks_{kLinesPerTurn, CanMake, Record};
  int shown_ = 0;
};

TEST_F(LateMarksTest, ShownLinesAreMadeOnceAndTheRestInIdleTurnsInOrder) {
  marks_.RemakeAll();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_FALSE(made[0].parody);
  EXPECT_TRUE(made[1].parody);
  for (const Made& m : made) {
    EXPECT_EQ(m.first, 0);
    EXPECT_EQ(m.end, shown_);
  }
  EXPECT_TRUE(marks_.Waiting());

  // A key or a redraw asks again: nothing shown is late any more.
  marks_.MakeShown(false);
  marks_.MakeShown(true);
  EXPECT_EQ(made.size(), 2u);

  made.clear();
  RunIdleTurns();
  const auto firstParody = std::find_if(made.begin(), made.end(), [](const Made& m) { return m.parody; });
  ExpectTurnsFrom(std::vector<Made>(made.begin(), firstParody), false, shown_);
  ExpectTurnsFrom(std::vector<Made>(firstParody, made.end()), true, shown_);
}

TEST_F(LateMarksTest, AnEditAboveTheLateLinesMovesThem) {
  const int lateFrom = shown_ + 20;
  marks_.LateFrom(true, lateFrom);
  marks_.MakeShown(true);
  EXPECT_TRUE(made.empty()) << "none of the late lines is shown";

  // Three lines typed at the top of the parody.
  parodyTextBuf->insert(0, "a\nb\nc\n");
  marks_.Edited(true, RowEdit{0, 0, 3}, 0, 6, 0);
  RunIdleTurns();
  ExpectTurnsFrom(made, true, lateFrom + 3);
}

TEST_F(LateMarksTest, MarksThatCannotBeMadeDropWhatIsLate) {
  marks_.LateFrom(false, shown_);
  canMake = false;
  marks_.MakeShown(false);
  RunIdleTurns();
  EXPECT_TRUE(made.empty());

  // Made again once they can be, from a rebuild.
  canMake = true;
  marks_.RemakeAll();
  EXPECT_EQ(made.size(), 2u);
}

}  // namespace

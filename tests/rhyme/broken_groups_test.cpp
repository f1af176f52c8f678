// The broken groups kept between labellings must be exactly what judging
// all the lines gives (RhymeScheme::GetGroupParodyLabels): random lines
// change group, one text at a time, as edits change them.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rhyme/BrokenGroups.h"
#include "rhyme/RhymeScheme.h"

namespace {

// A group for a line, or now and then a blank line.
int RandomGroup(std::mt19937& random, int groups) {
  return random() % 10 == 0 ? RhymeScheme::kBlank : static_cast<int>(random() % static_cast<unsigned>(groups));
}

std::vector<bool> BrokenByJudgingAll(const std::vector<int>& original, const std::vector<int>& parody) {
  std::vector<bool> broken;
  RhymeScheme::GetBrokenRhymes(original, parody, broken);
  return broken;
}

TEST(BrokenGroups, FollowingChangesJudgesAsJudgingAllLines) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    std::mt19937 random(seed);
    const size_t lines = 1 + random() % 60;
    const int groups = 1 + static_cast<int>(random() % 8);
    std::vector<int> texts[2];
    for (auto& text : texts) {
      for (size_t i = 0; i < lines; ++i) text.push_back(RandomGroup(random, groups));
    }
    BrokenGroups judge;
    judge.Judge(texts[0], texts[1], lines);
    for (int step = 0; step < 100; ++step) {
      // Some lines of one text change group.
      auto& text = texts[random() % 2];
      std::vector<size_t> changed;
      for (size_t n = random() % 4; n > 0; --n) {
        const size_t line = random() % lines;
        bool seen = false;
        for (size_t earlier : changed) seen = seen || earlier == line;
        if (!seen) changed.push_back(line);
      }
      for (size_t line : changed) judge.Remove(texts[0][line], texts[1][line]);
      for (size_t line : changed) text[line] = RandomGroup(random, groups);
      for (size_t line : changed) judge.Add(texts[0][line], texts[1][line]);
      if (judge.Stale()) judge.Judge(texts[0], texts[1], lines);
      const std::vector<bool> expected = BrokenByJudgingAll(texts[0], texts[1]);
      for (size_t i = 0; i < lines; ++i) {
        ASSERT_EQ(judge.IsBroken(texts[0][i], texts[1][i]), expected[i])
            << "seed " << seed << ", step " << step << ", line " << i;
      }
    }
  }
}

// The table's example: A keeps X with two lines beside it and one beside
// another, so every A line is broken; B is not.
TEST(BrokenGroups, AGroupBesideTwoParodyGroupsIsBroken) {
  BrokenGroups judge;
  const std::vector<int> original = {0, 0, 1, 0}, parody = {7, 7, 8, 9};
  judge.Judge(original, parody, original.size());
  EXPECT_TRUE(judge.IsBroken(0, 7));
  EXPECT_TRUE(judge.IsBroken(0, 9));
  EXPECT_FALSE(judge.IsBroken(1, 8));
  // The odd line agrees again: A is whole.
  judge.Remove(0, 9);
  judge.Add(0, 7);
  EXPECT_FALSE(judge.Stale());
  EXPECT_FALSE(judge.IsBroken(0, 7));
  // A line beside Y joins, and the three beside X leave: which of the
  // rest agree is not known.
  judge.Add(0, 10);
  EXPECT_TRUE(judge.IsBroken(0, 10));
  for (int i = 0; i < 3; ++i) judge.Remove(0, 7);
  EXPECT_TRUE(judge.Stale());
}

}  // namespace

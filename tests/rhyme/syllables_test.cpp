#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "rhyme/RhymeDictionary.h"

namespace {

struct Divided {
  int count;
  std::vector<int> points;
};

// Divides a word through the 32-entry form, in an array of exactly 32 ints so
// that AddressSanitizer sees any write past it.
Divided Divide(RhymeDictionary& dict, const char* word) {
  int* divisions = static_cast<int*>(malloc(sizeof(int) * RhymeDictionary::kWordDivisions));
  int count = -1;
  int written = dict.GetSyllableDivisions(word, divisions, count, RhymeDictionary::kWordDivisions);
  Divided result{count, std::vector<int>(divisions, divisions + written)};
  free(divisions);
  return result;
}

int LineTotal(RhymeDictionary& dict, const std::string& line) {
  std::string copy = line;
  int* positions = static_cast<int*>(malloc(sizeof(int) * RhymeDictionary::kLinePositions));
  int total = -1;
  dict.GetSyllableDivisionsInLine(&copy[0], positions, total);
  free(positions);
  return total;
}

}  // namespace

// Words that are not entries: the letter rules.
TEST(Syllables, EstimatesFromLetters) {
  TempFile empty("");
  RhymeDictionary dict(empty.path());
  struct Case {
    const char* word;
    int count;
    std::vector<int> points;
  };
  const Case cases[] = {
      {"nation", 2, {0, 2}},   {"lion", 2, {0, 2}},     {"curious", 3, {0, 2, 4}},
      {"radio", 3, {0, 2, 4}}, {"make", 1, {0}},        {"table", 2, {0, 3}},
      {"mother", 2, {0, 2}},   {"the", 1, {0}},         {"queue", 1, {0}},
      {"rhythm", 1, {0}},      {"shh", 0, {0}},         {"be", 1, {0}},
      {"free", 1, {0}},        {"yes", 1, {0}},         {"ratio", 3, {0, 2, 4}},
      {"NATION", 2, {0, 2}},   {"stations", 2, {0, 3}}, {"cable", 2, {0, 3}},
      {"a", 1, {0}},           {"", 0, {}},             {"x", 0, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Divided got = Divide(dict, c.word);
    EXPECT_EQ(got.count, c.count);
    EXPECT_EQ(got.points, c.points);
  }
  int count = -1;
  int written = dict.GetSyllableDivisions(static_cast<const char*>(nullptr), nullptr, count, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(written, 0);
}

// Entries take the dictionary's count in any letter case; a 1-syllable entry
// stops at the first division point.
TEST(Syllables, DictionaryCountWins) {
  auto d = DictWith({"RHYTHM  R IH1 DH AH0 M", "FIRE  F AY1 ER0", "CAKE  K EY1 K", "SHH  SH", "QUEUE  K Y UW1",
                     "W  D AH1 B AH0 L Y UW0"});
  struct Case {
    const char* word;
    int count;
    std::vector<int> points;
  };
  const Case cases[] = {
      {"rhythm", 2, {0}},        // the rules find no second point
      {"Fire", 2, {0}},          {"cake", 1, {0}}, {"CAKE", 1, {0}},
      {"queue", 1, {0}},         {"shh", 0, {0}},  {"w", 3, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Divided got = Divide(d->dict, c.word);
    EXPECT_EQ(got.count, c.count);
    EXPECT_EQ(got.points, c.points);
  }
}

TEST(Syllables, LineTotals) {
  auto d = DictWith({"DON'T  D OW1 N T", "DONT  D AA1 N T", "HELLO  HH AH0 L OW1", "RHYTHM  R IH1 DH AH0 M"});
  struct Case {
    const char* line;
    int total;
  };
  const Case cases[] = {
      {"hello rhythm", 4},
      {"well-known", 2},                    // a hyphen separates
      {"don't", 1},                         // an apostrophe does not: looked up as dont
      {"Hello, (rhythm)! \"nation\".", 6},
      {"a;b?c&d\te", 2},                    // b, c and d have no vowel letter
      {"", 0},
      {" ,;\t?!&.-\"()", 0},
      {"shh shh", 0},
      {"123 4:56", 0},
      {"x1y2z", 1},                         // digits vanish inside a token: xyz
      {"caf\xc3\xa9 na\xc3\xafve", 2},      // non-ASCII bytes vanish: caf, nave (silent e)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(LineTotal(d->dict, c.line), c.total);
  }
}

TEST(Syllables, LinePositionsAreOffsetByTheToken) {
  TempFile empty("");
  RhymeDictionary dict(empty.path());
  char line[] = "the nation, o'radio";
  int positions[RhymeDictionary::kLinePositions];
  int total = 0;
  dict.GetSyllableDivisionsInLine(line, positions, total);
  EXPECT_EQ(total, 7);   // the 1, nation 2, o'radio looked up as oradio 4
  std::vector<int> got(positions, positions + 7);
  EXPECT_EQ(got, (std::vector<int>{0, 4, 6, 12, 13, 15, 17}));
  EXPECT_STREQ(line, "the nation, o'radio");
}

// Lines of more syllables than a caller's array, tokens of more than 255
// letters and words of more than 32 syllables: counts stay whole, writes stay
// inside the arrays (ASan builds check the bounds of these exact-size arrays).
TEST(Syllables, LimitsNeverOverflow) {
  TempFile empty("");
  RhymeDictionary dict(empty.path());

  std::string manyWords;
  for (int i = 0; i < 3000; ++i) manyWords += "la ";
  int* positions = static_cast<int*>(malloc(sizeof(int) * RhymeDictionary::kLinePositions));
  int total = 0;
  dict.GetSyllableDivisionsInLine(&manyWords[0], positions, total);
  EXPECT_EQ(total, 3000);
  EXPECT_EQ(positions[1023], 1023 * 3);
  int written = dict.GetSyllableDivisionsInLine(manyWords.c_str(), positions, total, 10);
  EXPECT_EQ(written, 10);
  EXPECT_EQ(total, 3000);
  written = dict.GetSyllableDivisionsInLine(manyWords.c_str(), nullptr, total, 0);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(total, 3000);
  free(positions);

  std::string longToken;
  for (int i = 0; i < 1000; ++i) longToken += "ba";   // 2000 letters, 1000 syllables
  Divided word = Divide(dict, longToken.c_str());
  EXPECT_EQ(word.count, 1000);
  EXPECT_EQ(word.points.size(), 32u);
  EXPECT_EQ(LineTotal(dict, "x " + longToken + " x"), 1000);
  EXPECT_EQ(LineTotal(dict, std::string(100000, 'e')), 1);
}

TEST(Syllables, DivisionPointsAscendNeverExceedTheCount) {
  TempFile empty("");
  RhymeDictionary dict(empty.path());
  const char* words[] = {"hotchpotch", "bubblegum", "antidisestablishmentarianism", "ionization",
                         "strengths", "aeiouy", "battlefield", "whistlestop", "nationalization"};
  for (const char* word : words) {
    SCOPED_TRACE(word);
    Divided got = Divide(dict, word);
    ASSERT_FALSE(got.points.empty());
    EXPECT_EQ(got.points[0], 0);
    EXPECT_LE(static_cast<int>(got.points.size()), std::max(got.count, 1));
    for (size_t i = 1; i < got.points.size(); ++i) {
      EXPECT_LE(got.points[i - 1], got.points[i]);
      EXPECT_LT(got.points[i], static_cast<int>(strlen(word)));
    }
  }
}

// Stress marks of a line and the comparison of two lines, on a small
// dictionary that holds just the words each case needs.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "rhyme/LineStress.h"

namespace {

const std::vector<std::string> kEntries = {
    "TWINKLE  T W IH1 NG K AH0 L",
    "TONIGHT  T AH0 N AY1 T",
    "LITTLE  L IH1 T AH0 L",
    "STAR  S T AA1 R",
    "CAR  K AA1 R",
    "CAT  K AE1 T",
    "HELLO  HH AH0 L OW1",
    "LION  L AY1 AH0 N",
    "OVERLOOK  OW2 V ER0 L UH1 K",
    "BUTTERFLY  B AH1 T ER0 F L AY2",
    "SUNSHINE  S AH1 N SH AY2 N",
    "FIRE  F AY1 ER0",
    "HOUR  AW1 ER0",
    "MOTHER  M AH1 DH ER0",
    "DONT  D OW1 N T",
    "WONDER  W AH1 N D ER0",
    // Function words, with the unstressed digits the dictionary gives some.
    "THE  DH AH0",
    "A  AH0",
    "OF  AH1 V",
    "IN  IH0 N",
    "WITH  W IH1 DH",
    "MY  M AY1",
    "IT  IH1 T",
    "IS  IH1 Z",
    "NOT  N AA1 T",
    "HOW  HH AW1",
    "I  AY1",
    "WHAT  W AH1 T",
    "YOU  Y UW1",
    "ARE  AA1 R",
};

class Stress : public testing::Test {
protected:
  static void SetUpTestSuite() { fixture_ = DictWith(kEntries).release(); }
  static void TearDownTestSuite() {
    delete fixture_;
    fixture_ = nullptr;
  }
  static RhymeDictionary& dict() { return fixture_->dict; }
  static std::string Marks(const char* line) { return LineStress::GetStressMarks(dict(), line); }
  static std::vector<LineStress::Syllable> Syllables(const char* line) {
    std::vector<LineStress::Syllable> syllables;
    LineStress::GetLineStress(dict(), line, syllables);
    return syllables;
  }
  static int Count(const char* line) {
    int total = 0;
    dict().GetSyllableDivisionsInLine(line, nullptr, total, 0);
    return total;
  }

private:
  static FixtureDict* fixture_;
};

FixtureDict* Stress::fixture_ = nullptr;

struct MarksCase {
  const char* line;
  const char* marks;
};

void ExpectMarks(const MarksCase* cases, size_t n, std::string (*marks)(const char*)) {
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].line);
    EXPECT_EQ(marks(cases[i].line), cases[i].marks);
  }
}

TEST_F(Stress, WordsOfSeveralSyllablesTakeTheDictionarysDigits) {
  const MarksCase cases[] = {
      {"Twinkle, twinkle, little star", "+-+-+-+"},
      {"Tonight, tonight", "-+-+"},
      {"HELLO lion", "-++-"},
      {"fire", "+-"},
      // Secondary stress takes the beat only between two unstressed
      // syllables; the line's ends count as unstressed.
      {"overlook", "+-+"},
      {"the overlook", "-+-+"},
      {"star overlook", "+--+"},
      // It takes the beat where the line needs one, but not beside its
      // word's own stress.
      {"butterfly in the car", "+-+--+"},
      {"the sunshine of it", "-+--+"},
  };
  ExpectMarks(cases, sizeof cases / sizeof cases[0], Marks);
}

TEST_F(Stress, FunctionWordsAreUnstressedWhateverTheDictionarySays) {
  const MarksCase cases[] = {
      // OF, WITH, MY carry stress 1 in the dictionary, yet are function words.
      {"cat of the star", "+--+"},
      {"A cat with my car", "-+--+"},
      // Content words are stressed side by side.
      {"star cat car", "+++"},
  };
  ExpectMarks(cases, sizeof cases / sizeof cases[0], Marks);
}

TEST_F(Stress, FlexibleFunctionWordTakesTheBeatBetweenTwoUnstressedSyllables) {
  const MarksCase cases[] = {
      {"hello it is the cat", "-+-+-+"},   // "is" between it and the; "it" follows a beat
      {"tonight in my car", "-+--+"},      // "my" is followed by a beat
      {"little my the", "+-+-"},
      {"is the cat", "+-+"},               // a duple line does not open with two unstressed
      // A flexible word that ends the line takes its beat even beside a
      // stress: the rhyme falls there ("where the cat IS").
      {"cat is", "++"},
      {"How I wonder what you are", "+-+-+-+"},
      {"lion it", "+-+"},                  // and so does its end
      {"it", "+"},
      // Every other syllable where the words allow.
      {"the it is a", "--+-"},
      {"is it", "-+"},
      {"not", "+"},
  };
  ExpectMarks(cases, sizeof cases / sizeof cases[0], Marks);
}

TEST_F(Stress, WeakWordTakesTheBeatOnlyWhereThreeUnstressedSyllablesWouldRun) {
  const MarksCase cases[] = {
      {"lion of the cat", "+-+-+"},
      {"lion with a cat", "+-+-+"},
      {"cat of the star", "+--+"},   // two unstressed in a row are no lapse
      {"lion the cat", "+--+"},
  };
  ExpectMarks(cases, sizeof cases / sizeof cases[0], Marks);
}

// Each line is fitted to a duple beat (one unstressed syllable between
// stresses) and to a triple one (two), and takes the cheaper.
TEST_F(Stress, LineTakesWhicheverOfADupleAndATripleBeatFitsItBetter) {
  const MarksCase cases[] = {
      // Two unstressed syllables may open a triple line, not a duple one.
      {"it is twinkle the star", "--+--+"},
      {"is the cat", "+-+"},
      // A content word gives up its beat beside another in a triple line;
      // in a duple one the two stay stressed side by side.
      {"cat star of the twinkle", "-+--+-"},
      {"star cat the lion", "++-+-"},
      {"star cat car", "+++"},
  };
  ExpectMarks(cases, sizeof cases / sizeof cases[0], Marks);
}

TEST_F(Stress, HyphenatedCompoundStressesItsFirstPart) {
  const MarksCase cases[] = {
      {"star-cat of the car", "+-+-+"},
      {"star cat of the car", "++--+"},
      {"mother of star-cat", "+--+-"},
      {"mother of star cat", "+--++"},
      {"star -cat", "++"},   // a hyphen after a space joins nothing
  };
  ExpectMarks(cases, sizeof cases / sizeof cases[0], Marks);
}

TEST_F(Stress, WordsNotInTheDictionaryHaveUnknownSyllablesAsTheCounterCountsThem) {
  const MarksCase cases[] = {
      {"glorptastic cat", "???+"},
      {"the blick", "-?"},
      {"shh the cat", "-+"},   // no vowel letters: no syllable at all
      {"", ""},
      {" ,;.-!?()", ""},
  };
  ExpectMarks(cases, sizeof cases / sizeof cases[0], Marks);
  // An unknown syllable keeps its mark but may carry the line's beat: here
  // it does, so "is" need not.
  EXPECT_EQ(Marks("the blick is the cat"), "-?--+");
}

TEST_F(Stress, PatternHasAsManyMarksAsTheLinesCount) {
  const char* const lines[] = {
      "Twinkle, twinkle, little star,", "don't-stop the glorptastic fire!", "queue rhythm nation radio",
      "a&b (hello) \"lion\"", "it's", "x",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Marks(line).size(), static_cast<size_t>(Count(line)));
  }
}

TEST_F(Stress, FixedForContentAndLongerWordsFreeForFunctionWordsAndUnknowns) {
  struct Case {
    const char* line;
    std::vector<bool> fixed;
  };
  const Case cases[] = {
      {"the cat", {false, true}},
      {"tonight in my car", {true, true, false, false, true}},
      {"hello it is", {true, true, false, false}},   // a flexible word given the beat stays free
      {"blick lion", {false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<LineStress::Syllable> syllables = Syllables(c.line);
    std::vector<bool> fixed;
    for (const LineStress::Syllable& s : syllables) fixed.push_back(s.fixed);
    EXPECT_EQ(fixed, c.fixed);
  }
}

TEST_F(Stress, SyllablesKnowTheCharactersTheyAreWrittenWith) {
  struct Case {
    const char* line;
    std::vector<std::pair<int, int>> spans;
  };
  const Case cases[] = {
      {"Twinkle, star", {{0, 4}, {4, 7}, {9, 13}}},
      {"  hello", {{2, 5}, {5, 7}}},
      {"don't cat", {{0, 5}, {6, 9}}},            // the apostrophe stays inside its word
      {"\"lion\"", {{1, 3}, {3, 5}}},             // marks around a word are not part of it
      // One run of vowel letters per syllable: each syllable from its vowels
      // with one consonant before them, or all but the first of several.
      {"tonight fire", {{0, 2}, {2, 7}, {8, 10}, {10, 12}}},
      {"mother", {{0, 2}, {2, 6}}},                // a letter pair stays whole
      // Otherwise the counter's points; here one for two syllables.
      {"hour", {{0, 4}, {0, 4}}},
      {"glorptastic", {{0, 4}, {4, 8}, {8, 11}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::pair<int, int>> spans;
    for (const LineStress::Syllable& s : Syllables(c.line)) spans.emplace_back(s.start, s.end);
    EXPECT_EQ(spans, c.spans);
  }
}

TEST_F(Stress, ClashWhereBothAreFixedSoftClashWhereOneIsFree) {
  const LineStress::Match A = LineStress::kAgree, S = LineStress::kSoftClash, C = LineStress::kClash;
  struct Case {
    const char* original;
    const char* parody;
    std::vector<LineStress::Match> matches;
  };
  const Case cases[] = {
      // TWIN-kle against to-NIGHT: fixed both; "lit-" against "in": in is free.
      {"Twinkle, twinkle, little star", "Tonight, tonight, in my car", {C, C, C, C, S, A, A}},
      {"little star", "tonight", {C, C}},                       // past the shorter line: not compared
      {"cat", "tonight", {C}},
      {"the cat", "cat in", {S, S}},                            // fixed against free
      {"is the cat", "in the cat", {S, A, A}},                  // free against free
      {"cat in", "the it", {S, S}},                             // fixed "cat" against free "the"; free against free
      {"blick star", "cat blick", {A, A}},                      // unknown agrees with anything
      {"", "hello", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.original) + " / " + c.parody);
    std::vector<LineStress::Match> matches = {C};   // replaced, not appended to
    LineStress::CompareLines(Syllables(c.original), Syllables(c.parody), matches);
    EXPECT_EQ(matches, c.matches);
  }
}

}  // namespace

// ---- Long lines, fitted in pieces -------------------------------------------

// A syllable as text, for comparing lists of them: "12-15+F".
std::string Describe(const std::vector<LineStress::Syllable>& syllables) {
  std::string text;
  for (const LineStress::Syllable& s : syllables) {
    text += std::to_string(s.start) + "-" + std::to_string(s.end) + s.mark + (s.fixed ? "F " : " ");
  }
  return text;
}

// A line of lyrics some kilobytes long, clauses and hyphened compounds in
// it, every few clauses different.
std::string LongLine(size_t bytes) {
  const char* const kClauses[] = {"Twinkle, twinkle, little star, ", "how I wonder what you are; ",
                                  "hello the lion-cat of fire! ", "in my car tonight with you ",
                                  "overlook the butterfly. ", "it is not my mother's hour? "};
  std::string line;
  for (size_t i = 0; line.size() < bytes; ++i) line += kClauses[(i * 7 + i / 6) % 6];
  return line;
}

std::vector<LineStress::Syllable> Fitted(RhymeDictionary& dictionary, const std::string& line) {
  std::vector<LineStress::Syllable> syllables;
  LineStress::GetLineStress(dictionary, line.c_str(), syllables);
  return syllables;
}

// The pieces of a long line are fitted each on its own: the syllables of
// the pieces around any place are those of their text copied out of the
// line (placed where it stands), and the line has many such spans.
TEST_F(Stress, ALongLineIsFittedInPiecesOfItsOwnText) {
  const std::string line = LongLine(3 * LineStress::kPiecewiseFrom);
  const std::vector<LineStress::Syllable> whole = Fitted(dict(), line);
  int spans = 0;
  for (size_t at = 0; at < line.size(); at += 97) {
    size_t from = 0, to = 0;
    ASSERT_TRUE(LineStress::PiecesAroundEdit(line.c_str(), line.size(), true, true, at, at, &from, &to));
    ASSERT_LE(from, at);
    ASSERT_GT(to, at);
    ASSERT_LT(to - from, line.size() / 4);
    const std::string copy = line.substr(from, to - from);
    SCOPED_TRACE(copy);
    std::vector<LineStress::Syllable> expected, inWhole;
    LineStress::AddPiecesStress(dict(), copy.c_str(), 0, copy.size(), expected);
    for (LineStress::Syllable& s : expected) {
      s.start += static_cast<int>(from);
      s.end += static_cast<int>(from);
    }
    for (const LineStress::Syllable& s : whole) {
      if (s.start >= static_cast<int>(from) && s.start < static_cast<int>(to)) inWhole.push_back(s);
    }
    EXPECT_EQ(Describe(inWhole), Describe(expected));
    ++spans;
  }
  EXPECT_GT(spans, 4);
}

// A line at the bound is fitted whole, one longer in pieces: the same
// words read as a short line take other marks than when a piece ends
// among them.
TEST_F(Stress, OnlyALineLongerThanTheBoundIsFittedInPieces) {
  std::string line = LongLine(LineStress::kPiecewiseFrom);
  line.resize(LineStress::kPiecewiseFrom);
  const std::vector<LineStress::Syllable> atBound = Fitted(dict(), line);
  std::vector<LineStress::Syllable> pieces;
  LineStress::AddPiecesStress(dict(), line.c_str(), 0, line.size(), pieces);
  EXPECT_NE(Describe(atBound), Describe(pieces));
  line += "x";
  std::vector<LineStress::Syllable> longer;
  LineStress::AddPiecesStress(dict(), line.c_str(), 0, line.size(), longer);
  EXPECT_EQ(Describe(Fitted(dict(), line)), Describe(longer));
}

// Random edits of a long line: the line's syllables after each are those
// before it outside the pieces PiecesAroundEdit names (moved with the
// text), and those pieces fitted again; a window of the line around the
// edit names the same pieces, or says that they reach past it.
TEST_F(Stress, AnEditOfALongLineFitsAgainOnlyThePiecesAroundIt) {
  std::string line = LongLine(LineStress::kPiecewiseFrom + 1500);
  std::vector<LineStress::Syllable> before = Fitted(dict(), line);
  const char* const kInserted[] = {"x", " ", ", ", "twinkle ", "star. ", "-", "tonight", ";", "star"};
  std::mt19937 random(5);
  for (int k = 0; k < 300; ++k) {
    const size_t at = random() % line.size();
    const size_t deleted = random() % 3 == 0 ? std::min<size_t>(random() % 12, line.size() - at) : 0;
    const std::string inserted = deleted > 0 && random() % 2 ? "" : kInserted[random() % 9];
    line.replace(at, deleted, inserted);
    SCOPED_TRACE("edit " + std::to_string(k) + " at " + std::to_string(at) + ": " + line.substr(at > 40 ? at - 40 : 0, 80));
    const std::vector<LineStress::Syllable> after = Fitted(dict(), line);
    size_t from = 0, to = 0;
    ASSERT_TRUE(LineStress::PiecesAroundEdit(line.c_str(), line.size(), true, true, at, at + inserted.size(), &from, &to));
    ASSERT_LE(from, at);
    ASSERT_GE(to, at + inserted.size());
    const std::vector<size_t> ends = LineStress::PieceEnds(line.c_str(), line.size());
    EXPECT_TRUE(from == 0 || std::binary_search(ends.begin(), ends.end(), from)) << from;
    EXPECT_TRUE(std::binary_search(ends.begin(), ends.end(), to)) << to;
    const long change = static_cast<long>(inserted.size()) - static_cast<long>(deleted);
    std::vector<LineStress::Syllable> expected;
    for (const LineStress::Syllable& s : before) {
      if (s.start < static_cast<int>(from)) expected.push_back(s);
    }
    LineStress::AddPiecesStress(dict(), line.c_str(), from, to, expected);
    for (LineStress::Syllable s : before) {
      if (s.start < static_cast<long>(to) - change) continue;
      s.start += static_cast<int>(change);
      s.end += static_cast<int>(change);
      expected.push_back(s);
    }
    ASSERT_EQ(Describe(after), Describe(expected));
    const size_t margin = random() % 200;
    const size_t windowStart = at > margin ? at - margin : 0;
    const size_t windowEnd = std::min(line.size(), at + inserted.size() + margin);
    size_t windowFrom = 0, windowTo = 0;
    if (LineStress::PiecesAroundEdit(line.c_str() + windowStart, windowEnd - windowStart, windowStart == 0,
                                     windowEnd == line.size(), at - windowStart, at + inserted.size() - windowStart,
                                     &windowFrom, &windowTo)) {
      EXPECT_EQ(windowFrom + windowStart, from);
      EXPECT_EQ(windowTo + windowStart, to);
    } else {
      EXPECT_TRUE(from < windowStart + 60 || to + 60 > windowEnd) << from << " " << to;
    }
    before = after;
  }
}

// Stress marks of a line and the comparison of two lines, on a small
// dictionary that holds just the words each case needs.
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

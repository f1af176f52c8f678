// Checks against the real pronouncing dictionary at data/cmudict.0.7a
// (fetched by tools/setup.sh; the tests run from the repository root).
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "rhyme/LineStress.h"
#include "rhyme/RhymeDictionary.h"
#include "rhyme/RhymeScheme.h"

namespace {

const char kRealDictionary[] = "data/cmudict.0.7a";

class RealDictionary : public testing::Test {
protected:
  // The dictionary is loaded once and shared by the suite's tests. When the file is missing, dict_
  // stays null and SetUp turns that into a failure with instructions.
  static void SetUpTestSuite() {
    struct stat info;
    if (stat(kRealDictionary, &info) != 0) return;
    dict_ = new RhymeDictionary(kRealDictionary);
  }
  static void TearDownTestSuite() {
    delete dict_;
    dict_ = nullptr;
  }
  // A fatal failure in SetUp makes gtest skip the test body, so the tests below can use dict_
  // without checking it for null.
  void SetUp() override {
    ASSERT_NE(dict_, nullptr) << kRealDictionary << " is missing: run bash tools/setup.sh";
  }

  // Builds the listing in the same two steps for each name: GetRhymes fills the list, then
  // GetFormattedRhymesListing renders it. The rendered text has to be released with free, so it is
  // copied into a string first. For a name GetWord does not know, the text returned is this
  // helper's own literal.
  static std::string ListingFor(const char* name) {
    Word* word = dict_->GetWord(name);
    if (word == nullptr) return "no rhymes found\n";
    List<Word*> rhymes;
    dict_->GetRhymes(word, rhymes);
    char* text = dict_->GetFormattedRhymesListing(rhymes);
    std::string listing = text;
    free(text);
    return listing;
  }

  static RhymeDictionary* dict_;
};

RhymeDictionary* RealDictionary::dict_ = nullptr;

}  // namespace

TEST_F(RealDictionary, EveryEntryIsFound) {
  ASSERT_EQ(dict_->words.count, 133286);
  // Failures of both lookups go into one counter, so one entry can add two. Only the first ten are
  // reported one by one; the final check still gives the full number.
  int missed = 0;
  for (int i = 0; i < dict_->words.count; ++i) {
    Word* entry = dict_->words[i];
    if (dict_->GetWord(entry->GetNameText()) != entry) {
      if (++missed <= 10) ADD_FAILURE() << "not found: " << entry->GetNameText();
    }
    // The two lookups are compared differently: GetWord must return the very same Word object,
    // BinarySearch its index in words. The upper bound passed is the last valid index, not the
    // count.
    if (dict_->BinarySearch(entry->GetNameText(), 0, dict_->words.count - 1) != i) {
      if (++missed <= 10) ADD_FAILURE() << "not found by BinarySearch: " << entry->GetNameText();
    }
  }
  EXPECT_EQ(missed, 0);
  // Entries the file's own order hides from a search over file order.
  for (const char* name : {"alice's", "africa's", "activists'", "a's", "air_force", "a(1)"}) {
    EXPECT_NE(dict_->GetWord(name), nullptr) << name;
  }
}

TEST_F(RealDictionary, EntriesTheSpecifiedRulesWouldReject) {
  int withoutPrimaryStress = 0;
  for (int i = 0; i < dict_->words.count; ++i) {
    Word* w = dict_->words[i];
    bool primary = false;
    // GetAccent is compared with 1, the primary stress. Any single phone that has it is enough to
    // set the flag for the entry.
    for (int k = 0; k < w->GetNumSymbols(); ++k) primary |= w->GetSymbol(k)->GetAccent() == 1;
    if (!primary) ++withoutPrimaryStress;
  }
  EXPECT_EQ(withoutPrimaryStress, 159);

  struct Case {
    const char* name;
    int accentInd;
    int syllables;
  };
  // The accent index counts phones from zero, not syllables: "accredit" has 3 syllables, so an
  // index of 3 could not be a syllable's. Entries without a vowel, "fs" and "ths", get index 0 and
  // no syllables, so index 0 alone does not prove there is a stressed vowel.
  const Case cases[] = {{"and", 0, 1}, {"accredit", 3, 3}, {"fs", 0, 0}, {"ths", 0, 0}, {"topaz", 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Word* w = dict_->GetWord(c.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetAccentInd(), c.accentInd);
    EXPECT_EQ(w->GetNumSyllables(), c.syllables);
  }
  Word* longest = dict_->GetWord("supercalifragilisticexpealidoshus");
  ASSERT_NE(longest, nullptr);
  EXPECT_EQ(std::string(longest->GetNameText()), "SUPERCALIFRAGILISTICEXPEALIDOSHUS");
}

TEST_F(RealDictionary, Listings) {
  // A word is part of its own listing, so "orange", with no other rhyme, still gets a group
  // instead of the "no rhymes found" text.
  EXPECT_EQ(ListingFor("orange"), "2 syllables:\norange\n\n");
  EXPECT_EQ(ListingFor("fs"), "0 syllables:\nfs\n\n");
  EXPECT_EQ(ListingFor("lovee"), "no rhymes found\n");
  // The newline on both sides of the name requires it to stand alone on its line, as the only word
  // of its group.
  EXPECT_NE(ListingFor("SUPERCALIFRAGILISTICEXPEALIDOSHUS").find("\nsupercalifragilisticexpealidoshus\n"),
            std::string::npos);

  std::string love = ListingFor("Love");
  // Cuts out the first block with its closing blank line, the + 2 covering both newlines, so the
  // one-syllable group is compared in full and nothing may be added to it.
  EXPECT_EQ(love.substr(0, love.find("\n\n") + 2), "1 syllable:\ndove, glove, gov, love, of, of(1), shove\n\n");
  EXPECT_NE(love.find("2 syllables:\nabove, "), std::string::npos);

  std::string time = ListingFor("time");
  for (const char* rhyme : {"1 syllable:\n", "climb", "rhyme", "thyme", "prime"}) {
    EXPECT_NE(time.find(rhyme), std::string::npos) << rhyme;
  }
  // LIFETIME (L AY1 F T AY2 M) rhymes from its primary stress; TIMES is longer.
  EXPECT_EQ(time.find("lifetime"), std::string::npos);
  EXPECT_EQ(time.find("times"), std::string::npos);
}

TEST_F(RealDictionary, LyricLineCounts) {
  struct Case {
    const char* line;
    int total;
  };
  const Case cases[] = {
      {"Remember, remember the fifth of November", 12},
      {"I can't get no satisfaction", 8},
      {"Twinkle, twinkle, little star", 7},
      {"supercalifragilisticexpealidoshus", 14},
      {"Africa's activists' alice's", 9},   // looked up without apostrophes,
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The call takes a pointer to writable characters, so each case hands over its own copy
    // instead of the literal. total starts at -1, a value no case expects, so a call that left it
    // alone would fail.
    std::string copy = c.line;
    int positions[RhymeDictionary::kLinePositions];
    int total = -1;
    dict_->GetSyllableDivisionsInLine(&copy[0], positions, total);
    EXPECT_EQ(total, c.total);
  }
}

// The rhyme-scheme rules on the words the real dictionary writes apart.
TEST_F(RealDictionary, RhymeSchemes) {
  RhymeScheme scheme(*dict_);
  struct Case {
    std::vector<std::string_view> lines;
    std::vector<int> labels;
  };
  // Labels number the groups from 0 in order of first appearance. In the fifth stanza "twilight"
  // and "night" take 0, "sky" takes 1, and "eternity" and "me" share 2.
  const Case cases[] = {
      {{"hear", "near", "fear", "year"}, {0, 0, 0, 0}},
      {{"poor", "sure", "tour", "more"}, {0, 0, 0, 1}},
      {{"again", "pain", "then"}, {0, 0, 0}},
      {{"the far-gleaming", "dreaming"}, {0, 0}},
      {{"in twilight", "at night", "the sky", "eternity", "and me"}, {0, 0, 1, 2, 2}},
      {{"love", "move", "do", "go"}, {0, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lines[0]));
    std::vector<int> labels;
    scheme.LabelStanza(c.lines, labels);
    EXPECT_EQ(labels, c.labels);
  }
}

// The stress of lines with the real dictionary's digits and our function
// words: the two lines of the same count that cannot be sung to one tune.
TEST_F(RealDictionary, LyricLineStress) {
  struct Case {
    const char* line;
    const char* marks;
  };
  // There is one mark per syllable, "+" for a beat and "-" for none. The first two lines both have
  // seven marks but differ in the first five. In the last case the long word gives 14 marks and
  // the unknown word a single "?".
  const Case cases[] = {
      {"Twinkle, twinkle, little star", "+-+-+-+"},
      {"Tonight, tonight, in my car", "-+-+--+"},
      {"How I wonder what you are", "+-+-+-+"},   // "how" and "what" take the beats
      {"Remember, remember the fifth of November", "-+--+--+--+-"},
      {"Supercalifragilisticexpealidoshus xyzzq", "+-+-+-+-+-+-+-?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(LineStress::GetStressMarks(*dict_, c.line), c.marks);
  }
}

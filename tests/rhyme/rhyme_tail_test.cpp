#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "rhyme/PhoneLookup.h"
#include "rhyme/RhymeTail.h"

namespace {

const std::vector<std::string> kLines = {
    "HEAR  HH IY1 R",          "NEAR  N IH1 R",          "HAIR  HH EH1 R",
    "HERO  HH IY1 R OW0",      "NERO  N IH1 R OW0",      "POOR  P UW1 R",
    "SURE  SH UH1 R",          "FIRE  F AY1 ER0",        "DIRE  D AY1 R",
    "OUR  AW1 ER0",            "OUR(1)  AW1 R",          "TOWER  T AW1 ER0",
    "LAWYER(1)  L OY1 ER0",    "NOIR  N OY1 R",          "PLAYER  P L EY1 ER0",
    "PRAYER  P R EH1 R",       "SEER  S IY1 ER0",        "FIERY  F AY1 ER0 IY0",
    "DIARY  D AY1 R IY0",      "SIR  S ER1",             "FUR  F ER1",
    "BIT  B IH1 T",            "BEAT  B IY1 T",          "PUT  P UH1 T",
    "BOOT  B UW1 T",           "TEARS  T IH1 R Z",       "HEARS  HH IY1 R Z",
    "BAND  B AE1 N D",         "HAND  HH AE1 N D",       "HMM",
    "MMH",                     "APPEAR  AH0 P IH1 R",    "CAREER  K ER0 IH1 R",
};

}  // namespace

TEST(RhymeTail, VowelsSplitBeforeRRhymeWhenMerged) {
  auto d = DictWith(kLines);
  struct Case {
    const char* a;
    const char* b;
    bool merged;
  };
  const Case cases[] = {
      {"hear", "near", true},        // IY R / IH R
      {"hero", "nero", true},        // the same inside a longer tail
      {"hears", "tears", true},      // and before a final consonant
      {"appear", "hear", true},      // the rhyme starts at the stressed vowel
      {"career", "near", true},
      {"poor", "sure", true},        // UW R / UH R
      {"fire", "dire", true},        // AY ER0 / AY R
      {"our", "our(1)", true},       // AW ER0 / AW R
      {"tower", "our(1)", true},
      {"fiery", "diary", true},      // ER0 after AY inside a longer tail
      {"band", "hand", true},        // perfect rhymes stay rhymes
      {"sir", "fur", true},
      {"hear", "hair", false},       // other vowels stay apart
      {"bit", "beat", false},        // IH and IY merge only before R
      {"put", "boot", false},        // UH and UW likewise
      {"lawyer(1)", "noir", false},  // OY ER stays two syllables
      {"player", "prayer", false},   // EY ER likewise
      {"seer", "near", false},       // IY ER is not IY R
      {"sir", "near", false},        // a stressed ER is a vowel, not R
      {"hear", "hears", false},      // tails of different length
      {"hmm", "hmm", true},          // no phones: only itself
      {"hmm", "mmh", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    Word* a = d->dict.GetWord(c.a);
    Word* b = d->dict.GetWord(c.b);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(RhymeTail::DoesRhymeMerged(a, b), c.merged);
    EXPECT_EQ(RhymeTail::DoesRhymeMerged(b, a), c.merged);
  }
  EXPECT_FALSE(RhymeTail::DoesRhymeMerged(nullptr, d->dict.GetWord("hear")));
}

TEST(RhymeTail, MergedPhonesStartAtTheStressedVowel) {
  auto d = DictWith(kLines);
  struct Case {
    const char* word;
    std::vector<const char*> phones;
  };
  const Case cases[] = {
      {"near", {"IY", "R"}},   {"career", {"IY", "R"}},       {"sure", {"UW", "R"}},
      {"fire", {"AY", "R"}},   {"fiery", {"AY", "R", "IY"}},  {"bit", {"IH", "T"}},
      {"hmm", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::vector<int> expected;
    for (const char* name : c.phones) expected.push_back(PhoneLookup::GetId(name));
    std::vector<int> ids = {99};   // replaced, not appended to
    RhymeTail::GetMergedPhones(d->dict.GetWord(c.word), ids);
    EXPECT_EQ(ids, expected);
  }
}

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "rhyme/NearRhymes.h"

namespace {

const std::vector<std::string> kLines = {
    "TIME  T AY1 M",          "RHYME  R AY1 M",          "LINE  L AY1 N",
    "SIGN  S AY1 N",          "THING  TH IH1 NG",        "TIMES  T AY1 M Z",
    "TYPE  T AY1 P",          "LIGHT  L AY1 T",          "TIE  T AY1",
    "TIMER  T AY1 M ER0",     "HEAR  HH IY1 R",          "NEAR  N IH1 R",
    "HEARD  HH ER1 D",        "YEARS  Y IH1 R Z",        "BEER  B IH1 R",
    "BEAT  B IY1 T",          "LOVE  L AH1 V",           "STUFF  S T AH1 F",
    "LOVES  L AH1 V Z",       "ABOVE  AH0 B AH1 V",      "BLOOD  B L AH1 D",
    "LOVER  L AH1 V ER0",     "CATS  K AE1 T S",         "BAGS  B AE1 G Z",
    "CASH  K AE1 SH",         "CAT  K AE1 T",            "CALL  K AO1 L",
    "CAB  K AE1 B",           "RAN  R AE1 N",            "RAM  R AE1 M",
    "RACK  R AE1 K",          "BADGE  B AE1 JH",         "BATCH  B AE1 CH",
    "BAT  B AE1 T",           "BELL  B EH1 L",           "BET  B EH1 T",
    "PARTY  P AA1 R T IY0",   "HARDLY  HH AA1 R D L IY0", "MARTIN  M AA1 R T AH0 N",
    "ARMY  AA1 R M IY0",      "FIRE  F AY1 ER0",         "INSPIRE  IH0 N S P AY1 R",
    "FIRED  F AY1 ER0 D",     "HMM",
};

}  // namespace

TEST(NearRhymes, EachTier) {
  auto d = DictWith(kLines);
  struct Case {
    const char* word;
    const char* candidate;
    NearRhymes::Tier tier;
  };
  const Case cases[] = {
      // vowels before R merged
      {"hear", "near", NearRhymes::kMergedR},
      {"hear", "beer", NearRhymes::kMergedR},
      {"fire", "inspire", NearRhymes::kMergedR},
      {"time", "rhyme", NearRhymes::kMergedR},            // a perfect rhyme reads the same merged
      // family: the last consonants exchanged within stops, fricatives, nasals
      {"time", "line", NearRhymes::kFamily},              // nasals M / N
      {"sign", "thing", NearRhymes::kNoTier},             // the vowel must be the same
      {"love", "stuff", NearRhymes::kFamily},             // fricatives V / F
      {"cat", "cab", NearRhymes::kFamily},                // stops T / B
      {"cats", "bags", NearRhymes::kFamily},              // every final consonant in its family
      {"cat", "cash", NearRhymes::kAssonance},            // stop / fricative: other families
      {"badge", "batch", NearRhymes::kFamily},            // the affricates go with the fricatives
      {"cat", "badge", NearRhymes::kAssonance},
      {"ran", "ram", NearRhymes::kFamily},
      {"ran", "rack", NearRhymes::kAssonance},
      {"bell", "bet", NearRhymes::kAssonance},            // L belongs to no family
      {"party", "hardly", NearRhymes::kAssonance},        // only consonants after the last vowel
      {"party", "martin", NearRhymes::kNoTier},           // other vowels after the stressed one
      // a final consonant added or dropped
      {"time", "times", NearRhymes::kAddedOrDropped},
      {"times", "time", NearRhymes::kAddedOrDropped},
      {"time", "tie", NearRhymes::kAddedOrDropped},
      {"hear", "years", NearRhymes::kAddedOrDropped},     // merged, then S added
      {"fire", "fired", NearRhymes::kAddedOrDropped},     // FIRE AY ER0 reads AY R
      {"love", "loves", NearRhymes::kAddedOrDropped},
      {"time", "timer", NearRhymes::kNoTier},             // a syllable added is no consonant
      // assonance: the same vowels from the stressed one on
      {"time", "light", NearRhymes::kAssonance},
      {"time", "type", NearRhymes::kAssonance},           // nasal / stop: other families
      {"love", "blood", NearRhymes::kAssonance},
      {"love", "above", NearRhymes::kMergedR},
      {"love", "lover", NearRhymes::kNoTier},
      {"hear", "beat", NearRhymes::kAssonance},           // merged IY R keeps its IY
      {"hear", "heard", NearRhymes::kNoTier},
      {"army", "party", NearRhymes::kAssonance},
      {"call", "cat", NearRhymes::kNoTier},
      {"hmm", "hmm", NearRhymes::kNoTier},                // nothing to rhyme on
      {"time", "hmm", NearRhymes::kNoTier},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " / " + c.candidate);
    Word* a = d->dict.GetWord(c.word);
    Word* b = d->dict.GetWord(c.candidate);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(NearRhymes::GetTier(a, b), c.tier);
    EXPECT_EQ(NearRhymes::GetTier(b, a), c.tier);   // every tier is symmetric
  }
}

namespace {

// HEAR and what the near-rhyme sections make of it, with counts of our own.
const std::vector<std::string> kHearLines = {
    "HEAR  HH IY1 R",   "HERE  HH IY1 R",   "WEIR  W IY1 R",     "YEAR  Y IH1 R",
    "NEAR  N IH1 R",    "FEAR  F IH1 R",    "BEER  B IH1 R",     "PEER  P IH1 R",
    "CLEAR  K L IH1 R", "CHEERS  CH IH1 R Z", "CHEERS(1)  CH IH1 R", "YEARS  Y IH1 R Z",
    "EARS  IH1 R Z",    "EARS(1)  IY1 R Z", "HE  HH IY1",        "T  T IY1",
    "RE  R IY1",        "BEAT  B IY1 T",    "LEAD  L IY1 D",     "LEAD(1)  L EH1 D",
    "HEARD  HH ER1 D",  "TEAR  T EH1 R",    "TEAR(1)  T IH1 R",
};
const char kHearCounts[] =
    "hear\t28000\nhere\t230000\nweir\t3\nyear\t1000\nnear\t1000\nfear\t500\nbeer\t20\npeer\t5\n"
    "cheers\t700\nyears\t300\nears\t90\nhe\t2000\nt\t700000\nre\t300000\nbeat\t40\nlead\t60\n"
    "heard\t9000\ntear\t400\n";

std::string Describe(const std::vector<NearRhymes::Section>& sections) {
  std::string text;
  for (const NearRhymes::Section& section : sections) {
    text += NearRhymes::GetHeading(section.tier);
    text += " ";
    for (const std::string& word : section.words) text += word + " ";
    text += "| ";
  }
  return text;
}

std::vector<NearRhymes::Section> FindFor(RhymeDictionary& dict, const WordFrequencies& counts, const char* name) {
  Word* word = dict.GetWord(name);
  List<Word*> perfect;
  dict.GetRhymes(word, perfect);
  return NearRhymes::Find(dict, counts, word, perfect);
}

}  // namespace

TEST(NearRhymes, SectionsListFamiliarWordsOnceByFallingCount) {
  auto d = DictWith(kHearLines);
  TempFile counts(kHearCounts);
  WordFrequencies frequencies(counts.path());
  EXPECT_EQ(Describe(FindFor(d->dict, frequencies, "hear")),
            // merged: ties in dictionary order (year before near), no unfamiliar PEER, no CLEAR
            // without a count; CHEERS here and not again below; TEAR by its alternate
            "Near rhymes, vowels before R merged: year near cheers fear tear beer | "
            // added or dropped: EARS once for its two entries; no T or RE (contraction pieces)
            "Near rhymes, final consonant added or dropped: he years ears | "
            "Near rhymes, same vowels: lead beat | ");
}

TEST(NearRhymes, WithoutCountsNoSectionsAndNothingForNoPhones) {
  auto d = DictWith(kHearLines);
  WordFrequencies none;
  EXPECT_TRUE(FindFor(d->dict, none, "hear").empty());
  TempFile counts(kHearCounts);
  WordFrequencies frequencies(counts.path());
  auto hmm = DictWith({"HMM", "HEAR  HH IY1 R"});
  EXPECT_TRUE(FindFor(hmm->dict, frequencies, "hmm").empty());
  List<Word*> nothing;
  EXPECT_TRUE(NearRhymes::Find(d->dict, frequencies, nullptr, nothing).empty());
}

TEST(NearRhymes, AtMostSixtyPerSection) {
  std::vector<std::string> lines = {"TIME  T AY1 M"};
  std::string counts;
  for (int i = 0; i < 70; ++i) {
    lines.push_back("LIKE" + std::to_string(100 + i) + "  L AY1 K");   // assonance
    counts += "like" + std::to_string(100 + i) + "\t" + std::to_string(1000 + i % 7) + "\n";
  }
  auto d = DictWith(lines);
  TempFile file(counts);
  WordFrequencies frequencies(file.path());
  std::vector<NearRhymes::Section> sections = FindFor(d->dict, frequencies, "time");
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0].tier, NearRhymes::kAssonance);
  ASSERT_EQ(sections[0].words.size(), 60u);
  // 1006 is the highest count (i = 6, 13, ... 69: ten words), in dictionary order.
  EXPECT_EQ(sections[0].words[0], "like106");
  EXPECT_EQ(sections[0].words[9], "like169");
  EXPECT_EQ(sections[0].words[10], "like105");
  for (size_t k = 1; k < sections[0].words.size(); ++k) {
    SCOPED_TRACE(sections[0].words[k]);
    EXPECT_GE(frequencies.GetCount(sections[0].words[k - 1].c_str()), frequencies.GetCount(sections[0].words[k].c_str()));
  }
}

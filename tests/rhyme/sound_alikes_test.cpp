// The sound-alike finder: its distance on fixture words (what costs less
// than what), its list (one per name, familiar first, the word left out),
// and, on the real dictionary, a table of our own judgement of what a writer
// would pick for a few words.
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "rhyme/SoundAlikes.h"
#include "rhyme/WordFrequencies.h"

namespace {

// The listed words in listing order (sections as they come).
std::vector<std::string> ListedWords(const std::string& listing) {
  std::vector<std::string> words;
  size_t at = 0;
  int row = 0;
  while (at < listing.size()) {
    size_t end = listing.find('\n', at);
    if (end == std::string::npos) end = listing.size();
    std::string line = listing.substr(at, end - at);
    // Heading, then blocks of a section title, its words and an empty line.
    if (row > 0 && (row - 1) % 3 == 1) {
      size_t start = 0;
      while (start <= line.size()) {
        size_t comma = line.find(", ", start);
        if (comma == std::string::npos) comma = line.size();
        words.push_back(line.substr(start, comma - start));
        start = comma + 2;
      }
    }
    at = end + 1;
    ++row;
  }
  return words;
}

}  // namespace

TEST(SoundAlikes, SimilarSoundsCostLess) {
  auto fixture = DictWith({
      "BEAT  B IY1 T", "BEAD  B IY1 D", "BEAN  B IY1 N", "BEAK  B IY1 K", "BET  B EH1 T", "BOAT  B OW1 T",
      "EAT  IY1 T", "HEAT  HH IY1 T", "BEATEN  B IY1 T AH0 N",
      "BEATING  B IY1 T IH0 NG", "BITTING  B IH1 T IH0 NG", "BEATEENG  B IY1 T IY0 NG",
      "BEATER  B IY1 T ER0", "BETEER  B IH0 T IY1 R",
  });
  struct Row {
    const char* word;
    const char* closer;
    const char* farther;
    const char* why;
  } rows[] = {
      {"BEAT", "BEAD", "BEAN", "a voicing pair before a change of manner"},
      {"BEAT", "BEAN", "BEAK", "a near manner at the same place before the same manner far back"},
      {"BEAT", "BEAK", "BET", "a consonant before the stressed vowel"},
      {"BEAT", "BET", "BOAT", "a near vowel before a far one"},
      {"BEAT", "EAT", "BEATEN", "a dropped consonant before an added syllable"},
      {"BEAT", "HEAT", "BOAT", "h before a far vowel"},
      {"BEATING", "BEATEENG", "BITTING", "the same change weighs more on the stressed vowel"},
      {"BEATING", "BEATER", "BETEER", "the same syllables with the stress moved"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.word) + ": " + row.closer + " before " + row.farther + ", " + row.why);
    const Word* word = fixture->dict.GetWord(row.word);
    EXPECT_LT(SoundAlikes::Distance(word, fixture->dict.GetWord(row.closer)),
              SoundAlikes::Distance(word, fixture->dict.GetWord(row.farther)));
  }
  EXPECT_EQ(SoundAlikes::Distance(fixture->dict.GetWord("BEAT"), fixture->dict.GetWord("BEAT")), 0);
}

TEST(SoundAlikes, OnePerNameFamiliarFirstWithoutTheWordItself) {
  auto fixture = DictWith({
      "B.  B IY1", "BEAT  B IY1 T", "BEAT(1)  B EH1 T", "BEET  B IY1 T", "PETE  P IY1 T", "PEAT  P IY1 T",
      "BEATS  B IY1 T S", "BEETS  B IY1 T S", "BEATEN  B IY1 T AH0 N", "READ  R IY1 D", "READ(1)  R EH1 D",
      "MEAT  M IY1 T", "MEATT  M IY1 T",
  });
  TempFile counts("beet\t40\npeat\t15\nbeats\t300\nread\t900\nmeat\t500\n");
  WordFrequencies frequencies(counts.path());
  SoundAlikes soundAlikes(fixture->dict, frequencies);
  std::vector<std::string> names;
  for (const SoundAlikes::Match& match : soundAlikes.Find("beat")) names.push_back(NameOf(match.word));
  // BEET and the rare PETE are as close as can be, but PETE counts as
  // farther; MEAT and PEAT are equally far, and the more familiar one comes
  // first; READ is listed once, by its closer pronunciation; B. is a letter.
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names[0], "BEET");
  EXPECT_EQ(std::count(names.begin(), names.end(), "BEAT") + std::count(names.begin(), names.end(), "BEAT(1)"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "B."), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "READ") + std::count(names.begin(), names.end(), "READ(1)"), 1);
  auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  EXPECT_LT(at("PEAT"), at("PETE"));
  EXPECT_LT(at("MEAT"), at("PEAT"));
  EXPECT_LT(at("MEAT"), at("MEATT"));
  EXPECT_EQ(soundAlikes.GetListingText("xyzzy"), "Sounds like xyzzy (?):\nno sound-alikes found\n\n");
  std::string listing = soundAlikes.GetListingText("Beat");
  EXPECT_EQ(listing.substr(0, listing.find("\n\n") + 2),
            "Sounds like beat (+):\nSame rhythm:\nbeet, meat, peat, beats, read, pete, meatt, beets\n\n");
}

// Our own judgement of what a writer would sing in the word's place; the
// word must come among the first kFirst of the listing. Chosen for the
// kinds of change a writer makes: another first consonant, a voicing pair,
// a near vowel, a dropped consonant.
TEST(SoundAlikes, WhatAWriterWouldPickComesEarly) {
  struct stat info;
  if (stat("data/cmudict.0.7a", &info) != 0 || stat("data/word-frequencies.tsv", &info) != 0) {
    GTEST_SKIP() << "data/ files missing: run tools/setup.sh";
  }
  RhymeDictionary dictionary("data/cmudict.0.7a");
  WordFrequencies frequencies("data/word-frequencies.tsv");
  SoundAlikes soundAlikes(dictionary, frequencies);
  const size_t kFirst = 50;
  struct Row {
    const char* word;
    std::vector<const char*> picks;
  } rows[] = {
      {"beat", {"eat", "heat", "bead", "beep", "meet", "feet", "seat"}},
      {"love", {"glove", "dove", "shove", "of"}},
      {"night", {"light", "knight", "bite", "might", "white", "nice"}},
      {"money", {"honey", "funny", "sunny"}},
      {"summer", {"hummer", "bummer", "supper", "dumber"}},
      {"heart", {"hard", "art", "part", "cart"}},
      {"baby", {"maybe", "lady", "navy"}},
      {"tonight", {"tonight's", "polite", "delight"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word);
    std::vector<std::string> listed = ListedWords(soundAlikes.GetListingText(row.word));
    EXPECT_LE(listed.size(), static_cast<size_t>(SoundAlikes::kMaxListed));
    if (listed.size() > kFirst) listed.resize(kFirst);
    for (const char* pick : row.picks) {
      EXPECT_NE(std::find(listed.begin(), listed.end(), pick), listed.end()) << pick;
    }
  }
}

/*
 * Checks how words are matched, collected and printed as rhymes, using small pronunciation tables
 * instead of a real dictionary. Each test builds its own dictionary with DictWith, looks words up
 * by name, and then compares pairs, gathers a word's rhymes into a list, or turns such a list into
 * text. The pane test covers the whole path in one call, from typed text to finished listing.
 * Listing text comes back as a C string that the caller has to free.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "rhyme/RhymeDictionary.h"

namespace {

// The order of these lines matters, since searches are expected to return words in it. A new line
// that rhymes with an existing word also changes the expected lists and counts below.
const std::vector<std::string> kRhymeLines = {
    "BAND  B AE1 N D",
    "FUND  F AH1 N D",
    "AND  AH0 N D",                      // no primary stress: rhymes from its vowel
    "HAND  HH AE1 N D",
    "LOVE  L AH1 V",
    "DOVE  D AH1 V",
    "ABOVE  AH0 B AH1 V",
    "OF(1)  AH1 V",
    "TOPAZ  T OW1 P AE2 Z",
    "TOPAZ(1)  T OW1 P AE0 Z",           // stress digit behind the vowel differs
    "TOPAZES  T OW1 P AE2 Z AH0 Z",
    "PAZ  P AE1 Z",                      // shorter tail that ends the same
    "ACCREDIT  AH0 K R EH2 D AH0 T",
    "EDIT  EH1 D AH0 T",
    "FS  F S",
    "HMM",
    "MMH",
};

// Assigning at index count is what grows the list. A missing name is reported but does not stop
// the helper. The text is copied into a string so that the buffer can be freed here.
std::string Listing(RhymeDictionary& dict, const std::vector<std::string>& names) {
  List<Word*> list;
  for (const std::string& name : names) {
    Word* w = dict.GetWord(name.c_str());
    EXPECT_NE(w, nullptr) << name;
    list[list.count] = w;
  }
  char* text = dict.GetFormattedRhymesListing(list);
  std::string result = text;
  free(text);
  return result;
}

// The lookup result is passed on unchecked, so that an unknown name also exercises the search,
// which must then add nothing.
std::vector<std::string> RhymesOf(RhymeDictionary& dict, const char* name) {
  List<Word*> rhymes;
  dict.GetRhymes(dict.GetWord(name), rhymes);
  std::vector<std::string> names;
  for (int i = 0; i < rhymes.count; ++i) names.push_back(NameOf(rhymes[i]));
  return names;
}

}  // namespace

TEST(Rhymes, RhymingPartFromTheLastPrimaryStressStressIgnored) {
  auto d = DictWith(kRhymeLines);
  struct Case {
    const char* a;
    const char* b;
    bool rhyme;
  };
  // The whole tails must match, not just their ends: topaz gives OW P AE Z and paz only AE Z, so
  // they do not rhyme. Accredit has no primary stress and matches edit from its EH2, as EH D AH T.
  // Words without a vowel or without phones still rhyme with themselves.
  const Case cases[] = {
      {"band", "hand", true},        {"band", "fund", false},   {"fund", "and", true},
      {"love", "above", true},       {"love", "of(1)", true},   {"topaz", "topaz(1)", true},
      {"topaz", "topazes", false},   {"topaz", "paz", false},   {"accredit", "edit", true},
      {"love", "love", true},        {"fs", "fs", true},        {"hmm", "hmm", true},
      {"hmm", "mmh", false},         {"hmm", "fs", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    Word* a = d->dict.GetWord(c.a);
    Word* b = d->dict.GetWord(c.b);
    // A null word makes DoesRhyme return false, so without these checks a missing entry would pass
    // the cases that expect false.
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(d->dict.DoesRhyme(a, b), c.rhyme);
    EXPECT_EQ(d->dict.DoesRhyme(b, a), c.rhyme);
  }
  EXPECT_FALSE(d->dict.DoesRhyme(nullptr, d->dict.GetWord("love")));
}

TEST(Rhymes, SearchAppendsEveryRhymeInFileOrder) {
  auto d = DictWith(kRhymeLines);
  EXPECT_EQ(RhymesOf(d->dict, "dove"), (std::vector<std::string>{"LOVE", "DOVE", "ABOVE", "OF(1)"}));
  EXPECT_EQ(RhymesOf(d->dict, "and"), (std::vector<std::string>{"FUND", "AND"}));
  EXPECT_EQ(RhymesOf(d->dict, "hmm"), (std::vector<std::string>{"HMM"}));   // no phones: only itself
  EXPECT_TRUE(RhymesOf(d->dict, "no such word").empty());

  // The search adds to a list already in use: topaz, then band and hand, makes three.
  List<Word*> rhymes;
  rhymes[0] = d->dict.GetWord("topaz");
  d->dict.GetRhymes(d->dict.GetWord("hand"), rhymes);
  ASSERT_EQ(rhymes.count, 3);
  EXPECT_EQ(NameOf(rhymes[0]), "TOPAZ");   // kept in front
  EXPECT_EQ(NameOf(rhymes[2]), "HAND");
}

TEST(Rhymes, ListingGroupsBySyllables) {
  // Syllables are counted from the vowel phones, not the spelling, so the last, very long name has
  // one syllable through its single UW1.
  auto d = DictWith({"CAT  K AE1 T", "BAT  B AE1 T", "ACROBAT  AE1 K R AH0 B AE2 T", "READ(1)  R EH1 D",
                     "TENSYLLABLES  AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH1", "FS  F S",
                     "TWENTYONE  AH1 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0",
                     "TWENTY  AH1 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0 AH0",
                     "SUPERCALIFRAGILISTICEXPEALIDOSHUS  S UW1"});
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::string expected;
  };
  // Only a count of 1 takes the singular heading, and every group, the last included, ends with an
  // empty line.
  const Case cases[] = {
      {"two 1-syllable words and a 3-syllable word", {"cat", "bat", "acrobat"},
       "1 syllable:\ncat, bat\n\n3 syllables:\nacrobat\n\n"},
      {"group order follows syllables, words keep list order", {"acrobat", "bat", "cat"},
       "1 syllable:\nbat, cat\n\n3 syllables:\nacrobat\n\n"},
      {"ten syllables", {"tensyllables"}, "10 syllables:\ntensyllables\n\n"},
      {"alternate marker in lower case", {"read(1)"}, "1 syllable:\nread(1)\n\n"},
      {"a word twice is shown twice", {"cat", "cat"}, "1 syllable:\ncat, cat\n\n"},
      {"no syllables come first", {"cat", "fs"}, "0 syllables:\nfs\n\n1 syllable:\ncat\n\n"},
      {"over twenty come after twenty", {"twentyone", "twenty"},
       "20 syllables:\ntwenty\n\n21 syllables:\ntwentyone\n\n"},
      {"long names whole", {"supercalifragilisticexpealidoshus"},
       "1 syllable:\nsupercalifragilisticexpealidoshus\n\n"},
      {"empty list", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Listing(d->dict, c.words), c.expected);
  }
}

// The text of a rhyme pane (and of `tavlen-dict rhymes`): the selection is
// looked up as it stands, in any letter case.
TEST(Rhymes, PaneTextIsTheListingOrNoRhymesFound) {
  auto d = DictWith(kRhymeLines);
  struct Case {
    const char* text;
    std::string expected;
    bool isWord;
  };
  // The search finds love, dove, above, of(1) in that order; grouping then moves above, with two
  // vowels, behind of(1). The trailing space in "dove " is not trimmed, so that lookup fails.
  const Case cases[] = {
      {"dove", "1 syllable:\nlove, dove, of(1)\n\n2 syllables:\nabove\n\n", true},
      {"DoVe", "1 syllable:\nlove, dove, of(1)\n\n2 syllables:\nabove\n\n", true},
      {"hmm", "0 syllables:\nhmm\n\n", true},
      {"dove ", "no rhymes found\n", false},
      {"no such word", "no rhymes found\n", false},
      {"", "no rhymes found\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    // Starts as the opposite of the expected answer, so a call that never sets it fails.
    bool isWord = !c.isWord;
    char* text = d->dict.GetRhymesPaneText(c.text, &isWord);
    EXPECT_EQ(text, c.expected);
    EXPECT_EQ(isWord, c.isWord);
    free(text);
    text = d->dict.GetRhymesPaneText(c.text);
    EXPECT_EQ(text, c.expected) << "without asking whether it is a word";
    free(text);
  }
}

TEST(Rhymes, QueryWordIsAlwaysInItsOwnListing) {
  auto d = DictWith(kRhymeLines);
  for (int i = 0; i < d->dict.words.count; ++i) {
    Word* word = d->dict.words[i];
    SCOPED_TRACE(NameOf(word));
    List<Word*> rhymes;
    d->dict.GetRhymes(word, rhymes);
    char* text = d->dict.GetFormattedRhymesListing(rhymes);
    std::string lower = NameOf(word);
    // Listings print names in lower case.
    for (char& ch : lower) ch = static_cast<char>(tolower(ch));
    EXPECT_NE(std::string(text).find(lower), std::string::npos) << text;
    free(text);
  }
}

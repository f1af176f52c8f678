/*
 * Checks how the lines of a stanza get their rhyme labels, and what is derived from them. The
 * stanza tests take a line's last word, match it against the others by sound or, failing that, by
 * spelling, and compare the resulting group numbers as letters. Further tests cover the steps
 * around this on their own: picking the last word, naming a label, and finding the lines of a
 * parody that lose a rhyme of the original. The dictionary is small, so words missing from it,
 * such as "zorp", test the rules for unknown words.
 */
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "rhyme/RhymeScheme.h"

namespace {

// Words that the cases treat as unknown, such as "zorp", "blorp", "glime" and "fargleaming", must
// stay out of this list, or their cases would test pronunciations instead of spelling.
const std::vector<std::string> kLines = {
    "HILL  HH IH1 L",          "STILL  S T IH1 L",           "SKY  S K AY1",
    "BY  B AY1",               "AGAIN  AH0 G EH1 N",         "AGAIN(1)  AH0 G EY1 N",
    "PAIN  P EY1 N",           "THEN  DH EH1 N",             "HEAR  HH IY1 R",
    "NEAR  N IH1 R",           "POOR  P UW1 R",              "SURE  SH UH1 R",
    "FIRE  F AY1 ER0",         "DIRE  D AY1 R",              "FLOG  F L AA1 G",
    "DOG  D AO1 G",            "CAR  K AA1 R",               "MORE  M AO1 R",
    "RIDDEN  R IH1 D AH0 N",   "BIDDEN  B IH1 D IH0 N",      "TWILIGHT  T W AY1 L AY2 T",
    "NIGHT  N AY1 T",          "LIBERTY  L IH1 B ER0 T IY0", "SEE  S IY1",
    "HAPPY  HH AE1 P IY0",     "LOVE  L AH1 V",              "MOVE  M UW1 V",
    "DO  D UW1",               "GO  G OW1",                  "OVER  OW1 V ER0",
    "LOVER  L AH1 V ER0",      "DREAMING  D R IY1 M IH0 NG", "GLEAMING  G L IY1 M IH0 NG",
    "TIME  T AY1 M",           "ACHE  EY1 K",                "CACHE  K AE1 SH",
    "CAT  K AE1 T",            "BAT  B AE1 T",
};

// The labels of a stanza as the tool prints them, "." for a blank line.
std::string SchemeOf(RhymeScheme& scheme, const std::vector<std::string_view>& lines) {
  std::vector<int> labels;
  scheme.LabelStanza(lines, labels);
  std::string text;
  for (int label : labels) {
    if (!text.empty()) text += ' ';
    // A blank line has no letter, so it is printed as a dot to keep its place among the others.
    text += label == RhymeScheme::kBlank ? "." : RhymeScheme::GetLabelName(label);
  }
  return text;
}

}  // namespace

TEST(RhymeScheme, LinesShareALabelWhenTheirLastWordsRhyme) {
  auto d = DictWith(kLines);
  RhymeScheme scheme(d->dict);
  struct Case {
    const char* rule;
    std::vector<std::string_view> lines;
    const char* expected;
  };
  // In the "again" stanza, AGAIN ends in EH1 N like THEN and AGAIN(1) in EY1 N like PAIN, so one
  // word joins both; the case after it shows the two apart without it. "Liberty" rhymes with "see"
  // because two weak syllables follow its stress, while "happy" has only one. "Ache" and "cache"
  // are spelled alike at the end, but one closes with K and the other with SH.
  const Case cases[] = {
      {"perfect rhymes", {"upon the hill", "beneath the sky", "dark and still", "came by"}, "A B A B"},
      {"letter case and punctuation around the word", {"Upon the HILL!", "so Still...", "\"by.\""}, "A A B"},
      {"a word rhymes with itself, known or not", {"zorp", "hill", "Zorp", "hill"}, "A B A B"},
      {"every pronunciation counts", {"again", "pain", "then", "again"}, "A A A A"},
      {"two pronunciations do not join their rhymes", {"pain", "then"}, "A B"},
      {"IH and IY before R", {"hear", "near"}, "A A"},
      {"UH and UW before R", {"poor", "sure"}, "A A"},
      {"an unstressed ER after AY reads as R", {"fire", "dire"}, "A A"},
      {"AA and AO elsewhere", {"flog", "dog"}, "A A"},
      {"AA and AO stay apart before R", {"car", "more"}, "A B"},
      {"reduced vowels behind the stress", {"ridden", "bidden"}, "A A"},
      {"a stressed last syllable", {"twilight", "night"}, "A A"},
      {"a promoted last syllable", {"liberty", "see"}, "A A"},
      {"one weak syllable after the stress is no beat", {"happy", "see"}, "A B"},
      {"eye rhyme", {"love", "move"}, "A A"},
      {"eye rhyme of two syllables", {"over", "lover"}, "A A"},
      {"no eye rhyme without a consonant behind the vowel", {"do", "go"}, "A B"},
      {"same spelled rime, other consonants: no eye rhyme", {"ache", "cache"}, "A B"},
      {"unknown run-together word by its last known part", {"fargleaming", "dreaming"}, "A A"},
      {"hyphenated word by its last part", {"the far-gleaming", "dreaming"}, "A A"},
      {"unknown word by its spelled rime against a known one", {"glime", "time"}, "A A"},
      {"two unknown words with the same spelled rime", {"blorp", "glorp"}, "A A"},
      {"unknown words with other rimes", {"blorp", "glime"}, "A B"},
      {"groups keep their letters through the stanza", {"cat", "zorp", "bat", "zorp", "cat"}, "A B A B A"},
  };
  // One scheme object serves all cases, so labels must start again at A with every stanza.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(SchemeOf(scheme, c.lines), c.expected);
  }
}

TEST(RhymeScheme, BlankLinesAndLinesWithoutWords) {
  auto d = DictWith(kLines);
  RhymeScheme scheme(d->dict);
  // A blank line takes no letter; a line of punctuation takes one of its own.
  EXPECT_EQ(SchemeOf(scheme, {"hill", "  \t", "still", "!!!", "...", ""}), "A . A B C .");
  EXPECT_EQ(SchemeOf(scheme, {}), "");
}

TEST(RhymeScheme, LabelsBeyondZ) {
  auto d = DictWith(kLines);
  RhymeScheme scheme(d->dict);
  std::vector<std::string> words;
  // These 26 invented words, "qaq" to "qzq", do not rhyme with one another and use up labels 0 to
  // 25. Then "hill" gets 26, "sky" 27, and "still" goes back to 26.
  for (char c = 'a'; c <= 'z'; ++c) words.push_back(std::string("q") + c + "q");
  words.push_back("hill");
  words.push_back("sky");
  words.push_back("still");
  // The views point into the strings of words, so words must not grow or change once they are
  // made.
  std::vector<std::string_view> lines(words.begin(), words.end());
  std::vector<int> labels;
  scheme.LabelStanza(lines, labels);
  ASSERT_EQ(labels.size(), 29u);
  EXPECT_EQ(RhymeScheme::GetLabelName(labels[25]), "Z");
  EXPECT_EQ(RhymeScheme::GetLabelName(labels[26]), "AA");
  EXPECT_EQ(RhymeScheme::GetLabelName(labels[27]), "AB");
  EXPECT_EQ(RhymeScheme::GetLabelName(labels[28]), "AA");

  struct Case {
    int label;
    const char* name;
  };
  // The names have no digit for zero: after 26 single letters come 26 * 26 = 676 pairs, labels 26
  // to 701, and 702 starts the triples. That is why 26 is "AA" and not "BA".
  const Case names[] = {{0, "A"},    {25, "Z"},   {26, "AA"},  {51, "AZ"}, {52, "BA"},
                        {701, "ZZ"}, {702, "AAA"}, {RhymeScheme::kBlank, ""}};
  for (const Case& c : names) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(RhymeScheme::GetLabelName(c.label), c.name);
  }
}

TEST(RhymeScheme, LastWordOfALine) {
  struct Case {
    std::string_view line;
    std::string_view word;
  };
  // An apostrophe is kept inside a word, as in "don't", but dropped at its edges, as in "'tis'". A
  // hyphen separates words, digits count as a word, and the two bytes of the accented letter in
  // UTF-8 stay part of theirs.
  const Case cases[] = {
      {"Over the hill,", "hill"},
      {"  the far-gleaming", "gleaming"},
      {"and so 'tis'", "tis"},
      {"I don't", "don't"},
      {"the year 1999", "1999"},
      {"caf\xc3\xa9 ", "caf\xc3\xa9"},
      {"word\t\r", "word"},
      {"...", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    EXPECT_EQ(RhymeScheme::GetLastWord(c.line), c.word);
  }
}

// The red-label decision: a parody line is broken when the original pairs it
// with a line whose parody label differs from its own.
TEST(RhymeScheme, BrokenRhymesOfAParody) {
  // A short name for the blank label, so that the stanzas in the table stay readable.
  const int _ = RhymeScheme::kBlank;
  struct Case {
    const char* name;
    std::vector<int> original;
    std::vector<int> parody;
    std::vector<bool> broken;
  };
  const Case cases[] = {
      {"scheme kept", {0, 1, 0, 1}, {0, 1, 0, 1}, {false, false, false, false}},
      {"scheme kept under other letters", {0, 1, 0, 1}, {0, 1, 1, 0}, {true, true, true, true}},
      {"second pair broken", {0, 1, 0, 1}, {0, 1, 0, 2}, {false, true, false, true}},
      {"a rhyme the original lacks is no fault", {0, 1, 2, 3}, {0, 0, 0, 0}, {false, false, false, false}},
      {"one of three off breaks all three", {0, 0, 0}, {0, 0, 1}, {true, true, true}},
      {"a blank parody line is not judged", {0, 1, 0, 1}, {0, 1, _, 2}, {false, true, false, true}},
      {"a parody shorter than the stanza", {0, 0, 1, 1}, {0, 1}, {true, true, false, false}},
      {"a parody longer than the stanza", {0, 0}, {0, 0, 1}, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<bool> broken;
    RhymeScheme::GetBrokenRhymes(c.original, c.parody, broken);
    EXPECT_EQ(broken, c.broken);
  }
}

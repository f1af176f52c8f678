/*
 * Checks the text of the rhymes pane on a small dictionary and a small table of word counts. Each
 * test renders a selection through the fixture and compares it with a literal, or with the same
 * selection under other options. The options may reorder the words within a group, append
 * near-rhyme sections and mark unfamiliar words, but the perfect listing must stay the leading
 * part of the text. Without usable counts they must have no effect.
 */
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "rhyme/RhymeListing.h"

namespace {

// The order of these entries matters: words with equal counts and unfamiliar words keep it in the
// expected listings. Moving KAY behind FRAY, for instance, would change the listing for "day".
const std::vector<std::string> kLines = {
    "DAY  D EY1",          "BAEHR  B EY1",       "AWAY  AH0 W EY1",    "SAY  S EY1",
    "KAY  K EY1",          "PAY  P EY1",         "OBEY  OW0 B EY1",    "TODAY  T AH0 D EY1",
    "SAY(1)  S EY1",       "FRAY  F R EY1",      "DATE  D EY1 T",      "MAY  M EY1",
    "ORANGE  AO1 R AH0 N JH", "FOREIGN  F AO1 R AH0 N",
};
// BAEHR and FRAY below the threshold of 10, KAY without a count.
const char kCounts[] =
    "day\t5000\nbaehr\t3\naway\t9000\nsay\t20000\npay\t5000\nobey\t40\ntoday\t9000\n"
    "fray\t9\ndate\t800\nmay\t7000\norange\t1138\nforeign\t300\n";

// Members are initialized in the order they are declared, so counts has to stand before
// frequencies, which reads the file that counts has written.
struct Fixture {
  Fixture() : dict(DictWith(kLines)), counts(kCounts), frequencies(counts.path()) {}
  std::unique_ptr<FixtureDict> dict;
  TempFile counts;
  WordFrequencies frequencies;

  // Without a table the fixture's own counts are used, so passing null does not test missing
  // counts. A test for that passes an empty WordFrequencies or fills in the options itself.
  std::string Text(const char* selection, bool common, bool near, std::string* marks = nullptr,
                   const WordFrequencies* table = nullptr) {
    RhymePaneOptions options;
    options.frequencies = table != nullptr ? table : &frequencies;
    options.commonWordsFirst = common;
    options.nearRhymes = near;
    char* text = dict->dict.GetRhymesPaneText(selection, nullptr, options, marks);
    std::string result = text;
    free(text);
    return result;
  }
};

}  // namespace

TEST(RhymeListing, WithoutOptionsThePerfectListingByteForByte) {
  Fixture f;
  for (int i = 0; i < f.dict->dict.words.count; ++i) {
    Word* word = f.dict->dict.words[i];
    SCOPED_TRACE(NameOf(word));
    List<Word*> rhymes;
    f.dict->dict.GetRhymes(word, rhymes);
    char* perfect = f.dict->dict.GetFormattedRhymesListing(rhymes);
    EXPECT_EQ(f.Text(word->GetNameText(), false, false), perfect);
    free(perfect);
  }
  // A selection has to be a known word as it stands: a trailing space or comma is not trimmed, and
  // near rhymes are not offered for a selection that is not found.
  const char* const notWords[] = {"day ", "day,", "", "nothing"};
  for (const char* selection : notWords) {
    SCOPED_TRACE(selection);
    EXPECT_EQ(f.Text(selection, false, false), "no rhymes found\n");
    EXPECT_EQ(f.Text(selection, true, true), "no rhymes found\n");
  }
}

TEST(RhymeListing, FamiliarWordsFirstInEachGroup) {
  Fixture f;
  struct Case {
    const char* name;
    const char* selection;
    std::string expected;
  };
  // For "day" the counts run 20000 for both pronunciations of say, 7000 for may, then 5000 for day
  // and pay, which keep their dictionary order. The words behind them are not sorted: baehr with 3
  // comes before fray with 9.
  const Case cases[] = {
      // say and say(1) share a count and keep their order; baehr, kay, fray
      // after the familiar words, in dictionary order
      {"one-syllable group", "day",
       "1 syllable:\nsay, say(1), may, day, pay, baehr, kay, fray\n\n2 syllables:\naway, today, obey\n\n"},
      {"a group without familiar words keeps its order", "orange", "2 syllables:\norange\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(f.Text(c.selection, true, false), c.expected);
  }
}

TEST(RhymeListing, NearRhymesFollowThePerfectListing) {
  Fixture f;
  const char* const selections[] = {"day", "orange", "date"};
  for (bool common : {false, true}) {
    for (const char* selection : selections) {
      SCOPED_TRACE(std::string(selection) + (common ? " common" : ""));
      std::string perfect = f.Text(selection, common, false);
      std::string withNear = f.Text(selection, common, true);
      EXPECT_EQ(withNear.substr(0, perfect.size()), perfect);
    }
  }
  // ORANGE ends in AO1 R AH0 N JH; dropping the JH leaves the tail of FOREIGN, AO1 R AH0 N.
  EXPECT_EQ(f.Text("orange", false, true),
            "2 syllables:\norange\n\nNear rhymes, final consonant added or dropped:\nforeign\n\n");
  // The near rhymes are sorted by count even with common words first off: away and today tie at
  // 9000 and keep their order. Baehr, kay and fray, which rhyme just as well, are left out as
  // unfamiliar.
  EXPECT_EQ(f.Text("date", false, true).substr(f.Text("date", false, false).size()),
            "Near rhymes, final consonant added or dropped:\nsay, away, today, may, day, pay, obey\n\n");
}

TEST(RhymeListing, MarksGreyOnlyUnfamiliarWordsWithCommonWordsFirst) {
  Fixture f;
  std::string marks;
  std::string text = f.Text("day", true, true, &marks);
  // marks holds one character for each character of the text, so the loop below can index both
  // together; unequal lengths must stop the test here.
  ASSERT_EQ(marks.size(), text.size());
  std::string unfamiliar;
  for (size_t i = 0; i < text.size(); ++i) {
    unfamiliar += marks[i] == RhymeListing::kUnfamiliarMark ? text[i] : '_';
    EXPECT_TRUE(marks[i] == RhymeListing::kUnfamiliarMark || marks[i] == RhymeListing::kPlainMark);
  }
  // Both strings are as long as the text, with underscores wherever nothing is grey. Comparing
  // them whole also catches a mark that spills onto a comma or newline.
  std::string expected(text.size(), '_');
  for (const char* word : {"baehr", "kay", "fray"}) {
    size_t at = text.find(std::string(word) + ",");
    // The last word of a group is followed by a newline instead of a comma, as fray is here.
    if (at == std::string::npos) at = text.find(std::string(word) + "\n");
    ASSERT_NE(at, std::string::npos) << word;
    expected.replace(at, strlen(word), word);
  }
  EXPECT_EQ(unfamiliar, expected);

  struct Case {
    const char* name;
    bool common;
    bool withCounts;
  };
  // Grey needs both the option and counts. One case takes away the option, the other the counts,
  // and either way each character must have the plain mark.
  const Case plain[] = {{"common words first off", false, true}, {"no frequency file", true, false}};
  for (const Case& c : plain) {
    SCOPED_TRACE(c.name);
    WordFrequencies none;
    std::string allPlain;
    std::string other = f.Text("day", c.common, false, &allPlain, c.withCounts ? &f.frequencies : &none);
    EXPECT_EQ(allPlain, std::string(other.size(), RhymeListing::kPlainMark));
  }
}

TEST(RhymeListing, WithoutAFrequencyFileTheOptionsChangeNothing) {
  Fixture f;
  WordFrequencies none;
  for (int i = 0; i < f.dict->dict.words.count; ++i) {
    const char* name = f.dict->dict.words[i]->GetNameText();
    SCOPED_TRACE(name);
    EXPECT_EQ(f.Text(name, true, true, nullptr, &none), f.Text(name, false, false));
    // The other way to have no counts: the table pointer is left at its default instead of
    // pointing to an empty table.
    RhymePaneOptions noTable;
    noTable.commonWordsFirst = true;
    noTable.nearRhymes = true;
    char* text = f.dict->dict.GetRhymesPaneText(name, nullptr, noTable);
    EXPECT_EQ(std::string(text), f.Text(name, false, false));
    free(text);
  }
}

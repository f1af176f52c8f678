// The synonym finder and what it stands on: the rhythm of an entry, the
// listing's sections, the thesaurus reader, the inflector and the finder
// itself, each with a small fixture. The inflector uses the system's Hunspell
// dictionary that set-up installs; its tests skip without it.
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "rhyme/Inflector.h"
#include "rhyme/RhythmListing.h"
#include "rhyme/SynonymFinder.h"
#include "rhyme/Thesaurus.h"
#include "rhyme/WordFrequencies.h"
#include "rhyme/WordRhythm.h"

namespace {

// A thesaurus read from temporary files (ThesaurusWith).
class FixtureThesaurus {
public:
  // The texts are made first, each is written to its own temporary file, and the thesaurus then
  // reads the two files by path, so a test goes through the real file reader.
  explicit FixtureThesaurus(const std::map<std::string, std::vector<std::string>>& entries)
      : texts(ThesaurusWith(entries)), index(texts.index), data(texts.data), thesaurus(index.path(), data.path()) {}
  // The reference is good only as long as the fixture lives; a finder built on it must not outlast
  // it.
  const Thesaurus& get() const { return thesaurus; }

private:
  // Members are constructed in this order whatever the initializer list says: the files need the
  // texts, and the thesaurus needs the files' paths. Moving one above what it depends on would
  // read an object not yet constructed. Destruction runs backwards, so the thesaurus goes before
  // its files.
  ThesaurusTexts texts;
  TempFile index;
  TempFile data;
  Thesaurus thesaurus;
};

// Both files must be readable, since Hunspell takes the affix rules from one and the word list
// from the other.
bool HasSystemHunspell() {
  return access("/usr/share/hunspell/en_US.aff", R_OK) == 0 && access("/usr/share/hunspell/en_US.dic", R_OK) == 0;
}

}  // namespace

TEST(WordRhythm, StressedOrNotPerSyllable) {
  // UNDERSTAND has digits 2, 0, 1 and gives "+-+", so secondary stress counts as stress here. THE
  // has only a 0 and still gives "+": a word of one syllable is stressed whatever its digit.
  // RECORD(2) repeats the vowels' stresses of RECORD, to show that a rhythm is not listed twice.
  auto fixture = DictWith({"HAPPY  HH AE1 P IY0", "UNDERSTAND  AH2 N D ER0 S T AE1 N D", "THE  DH AH0",
                           "STAR  S T AA1 R", "RECORD  R EH1 K ER0 D", "RECORD(1)  R IH0 K AO1 R D",
                           "RECORD(2)  R EH1 K ER0 D"});
  struct Row {
    const char* word;
    std::vector<std::string> rhythms;
  } rows[] = {
      {"happy", {"+-"}}, {"understand", {"+-+"}}, {"the", {"+"}}, {"star", {"+"}},
      {"record", {"+-", "-+"}},   // each pronunciation's rhythm once, first one first
      {"xyzzy", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word);
    EXPECT_EQ(WordRhythm::AllOf(fixture->dict, row.word), row.rhythms);
  }
  // The variant number in brackets goes and the letters become lower case, so all pronunciations
  // share one name.
  EXPECT_EQ(WordRhythm::PlainName(fixture->dict.GetWord("RECORD(1)")), "record");
}

TEST(RhythmListing, SameRhythmThenGroupsBySyllables) {
  // "record" has the wanted "+-" only as its second rhythm, and must still land under Same rhythm
  // and nowhere else. The one- and three-syllable words are interleaved, so the result shows that
  // groups ascend by syllable count while the words within a group keep the order given.
  std::vector<RhythmListing::Entry> entries = {
      {"cheerful", {"+-"}}, {"glad", {"+"}}, {"contented", {"-+-"}}, {"record", {"-+", "+-"}}, {"elated", {"-+-"}},
      {"blessed", {"+"}},
  };
  EXPECT_EQ(RhythmListing::Format(RhythmListing::Heading("Synonyms of", "happy", "+-"), "+-", entries, "none"),
            "Synonyms of happy (+-):\n"
            "Same rhythm:\n"
            "cheerful, record\n\n"
            "1 syllable:\n"
            "glad, blessed\n\n"
            "3 syllables:\n"
            "contented, elated\n\n");
  // A word the dictionary lacks has no Same rhythm section; nothing listed
  // gives the empty line.
  EXPECT_EQ(RhythmListing::Format(RhythmListing::Heading("Synonyms of", "zzz", ""), "", {{"glad", {"+"}}}, "none"),
            "Synonyms of zzz (?):\n1 syllable:\nglad\n\n");
  // With no entries there are no section titles, just the last argument under the heading.
  EXPECT_EQ(RhythmListing::Format("Sounds like x (+):", "+", {}, "no sound-alikes found"),
            "Sounds like x (+):\nno sound-alikes found\n\n");
}

// The words a listing names, found back from its text as the pane marks them.
TEST(RhythmListing, ListedWordsAreFoundBackFromTheText) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::string> words;
  };
  // Most rows take their text from Format itself, so a change to the layout that the search does
  // not follow fails here. The message of an empty listing must not be taken for words, while a
  // line with a single word and no comma must be.
  const std::vector<Row> rows = {
      {"sections", RhythmListing::Format("Synonyms of happy (+-):", "+-",
                                         {{"cheerful", {"+-"}}, {"glad", {"+"}}, {"blessed", {"+"}}}, "none"),
       {"cheerful", "glad", "blessed"}},
      {"empty listing", RhythmListing::Format("Sounds like x (+):", "+", {}, "no sound-alikes found"), {}},
      {"one word", "Sounds like x (+):\n1 syllable:\nglad\n\n", {"glad"}},
      {"heading alone", "Synonyms of x (?):", {}},
      {"no final line feed", "h:\n1 syllable:\nglad, sad", {"glad", "sad"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> found;
    // The callback gets offsets into the text, the end being one past the word's last character.
    RhythmListing::ForEachListedWord(row.text, [&](size_t begin, size_t end) {
      found.push_back(row.text.substr(begin, end - begin));
    });
    EXPECT_EQ(found, row.words);
  }
}

TEST(Thesaurus, OneWordSynonymsOfEveryMeaningWithoutAntonyms) {
  FixtureThesaurus fixture({
      {"happy",
       {"(adj)|blessed (similar term)|glad (related term)|Happy Valley|pipe dream|unhappy (antonym)|cheerful",
        "(adj)|glad|felicitous|happy|well-chosen"}},
      {"sad", {"(adj)|unhappy"}},
  });
  ASSERT_TRUE(fixture.get().WasFileRead());
  EXPECT_EQ(fixture.get().GetMissingMessage(), "");
  // The two meanings are joined in order. "Happy Valley" and "pipe dream" are more than one word,
  // "unhappy" is an antonym, "happy" is the word itself, and the second "glad" is a repeat; the
  // hyphen keeps "well-chosen" one word. The capital in the query makes no difference.
  EXPECT_EQ(fixture.get().GetSynonyms("Happy"),
            (std::vector<std::string>{"blessed", "glad", "cheerful", "felicitous", "well-chosen"}));
  // With true, terms marked as similar or related are dropped: "blessed" disappears, and "glad"
  // now enters by the second meaning, where it has no mark, hence after "cheerful".
  EXPECT_EQ(fixture.get().GetSynonyms("happy", true),
            (std::vector<std::string>{"cheerful", "glad", "felicitous", "well-chosen"}));
  EXPECT_TRUE(fixture.get().GetSynonyms("nothing").empty());
}

TEST(Thesaurus, MissingFilesSaySoAndListNothing) {
  TempFile data("UTF-8\n");
  // The data file exists and only the index is absent, so one missing file is enough to leave the
  // thesaurus unread.
  Thesaurus missing("/nonexistent/th.idx", data.path());
  EXPECT_FALSE(missing.WasFileRead());
  EXPECT_NE(missing.GetMissingMessage().find("/nonexistent/th.idx"), std::string::npos);
  EXPECT_TRUE(missing.GetSynonyms("happy").empty());

  auto dict = DictWith({"HAPPY  HH AE1 P IY0"});
  WordFrequencies noCounts;
  Inflector inflector("/nonexistent");
  SynonymFinder finder(dict->dict, missing, inflector, noCounts);
  // The message replaces the whole listing, heading included, although the dictionary knows the
  // word.
  EXPECT_EQ(finder.GetListingText("happy"), missing.GetMissingMessage() + "\n");
  EXPECT_TRUE(finder.Find("happy").empty());
}

TEST(Inflector, StemsAndFormsLikeAnExample) {
  if (!HasSystemHunspell()) GTEST_SKIP() << "no Hunspell dictionary: run tools/setup.sh";
  Inflector inflector;
  ASSERT_TRUE(inflector.IsLoaded());
  EXPECT_EQ(inflector.Stem("dreaming"), (std::vector<std::string>{"dream"}));
  struct Row {
    const char* lemma;
    const char* like;
    std::vector<std::string> forms;
  } rows[] = {
      {"fantasize", "dreaming", {"fantasizing"}},
      {"automobile", "cars", {"automobiles"}},
      {"hurry", "carried", {"hurried"}},
      {"glad", "happier", {}},        // "glader" is no word
      {"arrive", "came", {"arrived"}},   // an irregular past, a regular lemma
      {"go", "came", {"went"}},
      {"be", "loved", {"was", "been"}},   // not "bed"
      {"fantasize", "returning", {"fantasizing"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.lemma) + " like " + row.like);
    std::vector<std::string> forms;
    // An example can have several readings, and the forms of all of them are collected in order.
    // The comparison below is of whole lists, so a form given twice or in another order fails.
    for (const Inflector::Analysis& analysis : inflector.Analyze(row.like)) {
      // A reading without a suffix holds no ending to carry over to the lemma.
      if (analysis.suffix == '\0') continue;
      for (const std::string& form : inflector.Generate(row.lemma, analysis)) forms.push_back(form);
    }
    EXPECT_EQ(forms, row.forms);
  }
  // A prefix changes the meaning: it stays on the stem.
  for (const Inflector::Analysis& analysis : inflector.Analyze("unhappy")) EXPECT_NE(analysis.stem, "happy");
  EXPECT_EQ(inflector.Stem("returning"), (std::vector<std::string>{"return"}));
  // A form that is listed as a word itself comes first, then the verb it is the irregular past of.
  EXPECT_EQ(inflector.Stem("stood"), (std::vector<std::string>{"stood", "stand"}));
}

TEST(SynonymFinder, InflectsLikeTheWordAndKeepsWhatTheDictionaryKnows) {
  if (!HasSystemHunspell()) GTEST_SKIP() << "no Hunspell dictionary: run tools/setup.sh";
  FixtureThesaurus thesaurus({
      {"dream", {"(verb)|fantasize|daydream|woolgather|imagine (generic term)"}},
      {"dreaming", {"(noun)|vision"}},
  });
  // FANTASIZE is an entry too, so its absence from the results shows that the lemma gives way to
  // its inflected form and is not merely unknown.
  auto dict = DictWith({"DREAMING  D R IY1 M IH0 NG", "FANTASIZE  F AE1 N T AH0 S AY2 Z",
                        "FANTASIZING  F AE1 N T AH0 S AY2 Z IH0 NG", "DAYDREAMING  D EY1 D R IY2 M IH0 NG",
                        "IMAGINING  IH0 M AE1 JH AH0 N IH0 NG", "VISION  V IH1 ZH AH0 N"});
  // The counts run against the thesaurus order: "imagining" has 40 and "fantasizing" 12, though
  // the latter is found first.
  TempFile counts("vision\t500\nimagining\t40\nfantasizing\t12\n");
  WordFrequencies frequencies(counts.path());
  Inflector inflector;
  SynonymFinder finder(dict->dict, thesaurus.get(), inflector, frequencies);
  // The word's own synonyms first, then its stem's in its form; forms the
  // dictionary lacks ("woolgathering") are left out, and so are lemmas.
  EXPECT_EQ(finder.Find("Dreaming"),
            (std::vector<std::string>{"vision", "fantasizing", "daydreaming", "imagining"}));
  // Find keeps the order of finding, but within a section the listing puts the more frequent word
  // first, so "imagining" precedes "fantasizing".
  EXPECT_EQ(finder.GetListingText("dreaming"),
            "Synonyms of dreaming (+-):\n"
            "Same rhythm:\n"
            "vision\n\n"
            "3 syllables:\n"
            "daydreaming\n\n"
            "4 syllables:\n"
            "imagining, fantasizing\n\n");
  // "vision" occurs only as a synonym, never as a headword, so it has a rhythm for the heading but
  // nothing to list.
  EXPECT_EQ(finder.GetListingText("vision"), "Synonyms of vision (+-):\nno synonyms found\n\n");
}

TEST(SynonymFinder, RhymesWithKeepsPerfectAndNearRhymes) {
  FixtureThesaurus thesaurus({{"happy", {"(adj)|glad|hard|jolly|elated|merry"}}, {"sad", {"(adj)|unhappy"}}});
  auto dict = DictWith({"HAPPY  HH AE1 P IY0", "GLAD  G L AE1 D", "HARD  HH AA1 R D", "JOLLY  JH AA1 L IY0",
                        "ELATED  IH0 L EY1 T IH0 D", "MERRY  M EH1 R IY0", "CAR  K AA1 R", "SAD  S AE1 D",
                        "BAD  B AE1 D"});
  WordFrequencies noCounts;
  Inflector inflector("/nonexistent");   // no stems: the word as it stands
  SynonymFinder finder(dict->dict, thesaurus.get(), inflector, noCounts);
  EXPECT_TRUE(finder.Rhymes("glad", "bad"));     // perfect
  EXPECT_TRUE(finder.Rhymes("hard", "car"));   // near: a final consonant added
  EXPECT_FALSE(finder.Rhymes("merry", "car"));
  // "glad" shares AE1 D with "sad". It has one syllable against two in "happy", so no Same rhythm
  // section appears.
  EXPECT_EQ(finder.GetListingText("happy", "sad"),
            "Synonyms of happy (+-) rhyming with sad:\n1 syllable:\nglad\n\n");
  EXPECT_EQ(finder.GetListingText("happy", "car"),
            "Synonyms of happy (+-) rhyming with car:\n1 syllable:\nhard\n\n");
  // "bed" has no entry in this dictionary, so there are no sounds to compare and the filter leaves
  // nothing.
  EXPECT_EQ(finder.GetListingText("happy", "bed"),
            "Synonyms of happy (+-) rhyming with bed:\nno synonyms found\n\n");
}

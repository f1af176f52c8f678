// The spelling checker on small dictionaries written by the tests (a
// Hunspell dictionary, the pronouncing dictionary, the word frequencies),
// and its suggestions on the real ones where they are installed.
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "rhyme/HunspellDictionary.h"
#include "rhyme/SpellChecker.h"
#include "rhyme/SpellSuggester.h"
#include "rhyme/UserWordList.h"
#include "rhyme/WordFrequencies.h"
#include "spelling_fixture.h"

namespace {

const std::vector<std::string> kSpellingWords = {
    "I'm", "the", "thru", "field", "running", "over", "hills", "fixed", "every", "thing", "called",
    "is", "it", "was", "night", "so", "yeah", "their", "song", "sleep", "honor", "happy", "mixed",
    "winged", "and", "then", "came", "receive", "weird", "of",
};

const std::vector<std::string> kPronouncingLines = {
    "BECAUSE  B IH0 K AO1 Z",  "CHEVY  SH EH1 V IY0", "THEIR  DH EH1 R", "THIER  TH IY1 R",
    "SONG  S AO1 NG",          "SLEEP  S L IY1 P",    "THE  DH AH0",     "NIGHT  N AY1 T",
};

const char kFrequencies[] = "their\t33413\nsong\t5000\nsleep\t9000\nthe\t1000000\nnight\t44168\nthier\t0\n";

// The checker on the small dictionaries, with an empty word list in a
// folder of its own.
struct SmallChecker {
  TempFolder folder;
  std::string spellingPath = WriteHunspellDictionary(folder, "xx_XX", kSpellingWords);
  std::unique_ptr<FixtureDict> pronouncing = DictWith(kPronouncingLines);
  TempFile frequencyFile{kFrequencies};
  WordFrequencies frequencies{frequencyFile.path()};
  HunspellDictionary spelling{spellingPath};
  UserWordList userWords{folder.path() + "/words.txt"};
  SpellChecker checker{pronouncing->dict, frequencies, spelling, userWords};

  std::vector<std::string> Flagged(const std::string& line) {
    std::vector<std::string> words;
    for (const SpellFlag& flag : checker.CheckLine(line)) {
      words.push_back(line.substr(static_cast<size_t>(flag.start), static_cast<size_t>(flag.end - flag.start)));
    }
    return words;
  }
};

struct LineCase {
  const char* line;
  std::vector<std::string> flagged;
};

TEST(SpellChecker, FlagsOnlyWhatNothingAccepts) {
  const LineCase kCases[] = {
      {"I'm runnin' thru the feild, ooh", {"feild"}},
      // Elisions whose full word is known, ASCII and curly apostrophes.
      {"o'er the hills, fix'd ev'ry thing, call'd", {}},
      {"runnin\xE2\x80\x99 o\xE2\x80\x99""er th' night", {}},
      {"'cause 'tis the night", {}},   // because is known to the pronouncing dictionary only
      {"runnin", {}},
      {"rnnin' o'xx", {"rnnin", "o'xx"}},
      // Vocables, held letters, numbers.
      {"lalala ooooh sooo yeahhh ooh-la-la", {}},
      {"2nd '90s 4am", {}},
      // The pronouncing dictionary's names, but not its rare slips.
      {"Chevy thier", {"thier"}},
      // A capitalised word inside a sentence is a name; first in a line
      // or a sentence it may be a misspelling.
      {"and then Zorblat came", {}},
      {"Zorblat came", {"Zorblat"}},
      {"it was. Zorblat came", {"Zorblat"}},
      // Other and older spellings, old verb forms, built and accented words.
      {"songless honour happie mixt sleepeth wing\xC3\xA8""d", {}},
      {"recieve wierd", {"recieve", "wierd"}},
  };
  SmallChecker small;
  ASSERT_TRUE(small.checker.IsReady());
  for (const LineCase& row : kCases) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(small.Flagged(row.line), row.flagged);
  }
}

// Every span between two places between words is judged as the whole
// line judges it, also from a copy that starts just before the span where
// a name's context ends ("it was. Zorblat" flags Zorblat, "and then
// Zorblat" does not).
TEST(SpellChecker, ASpanIsJudgedAsItsLineJudgesIt) {
  const char* const kLines[] = {
      "it was. Zorblat came, and then Zorblat feild, thier night",
      "the feild \xE2\x80\x9C""Zorblat\xE2\x80\x9D came. \t Zorblat wrod! Zorblat",
      "o'er the hills, rnnin' o'xx, 'feild' song",
  };
  auto isBetweenWords = [](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x80 && !isalnum(u) && c != '\'';
  };
  SmallChecker small;
  for (const std::string line : kLines) {
    SCOPED_TRACE(line);
    const std::vector<SpellFlag> whole = small.checker.CheckLine(line);
    std::vector<size_t> places = {0, line.size()};
    for (size_t i = 0; i < line.size(); ++i) {
      if (isBetweenWords(line[i])) places.insert(places.end(), {i, i + 1});
    }
    for (size_t from : places) {
      for (size_t to : places) {
        if (from > to) continue;
        SCOPED_TRACE(std::to_string(from) + ".." + std::to_string(to));
        std::vector<SpellFlag> expected;
        for (const SpellFlag& flag : whole) {
          if (flag.start >= static_cast<int>(from) && flag.end <= static_cast<int>(to)) expected.push_back(flag);
        }
        EXPECT_EQ(small.checker.CheckLine(line, from, to), expected);
        size_t context = from;
        while (context > 0 && (line[context - 1] == ' ' || line[context - 1] == '\t')) --context;
        context = context >= 3 ? context - 3 : 0;
        std::vector<SpellFlag> fromCopy =
            small.checker.CheckLine(std::string_view(line).substr(context), from - context, to - context);
        for (SpellFlag& flag : fromCopy) {
          flag.start += static_cast<int>(context);
          flag.end += static_cast<int>(context);
        }
        EXPECT_EQ(fromCopy, expected);
      }
    }
  }
}

TEST(SpellChecker, FlagsAreByteRangesWithoutQuotes) {
  SmallChecker small;
  // "“" is three bytes; the quote marks around the word are left out.
  EXPECT_EQ(small.checker.CheckLine("\xE2\x80\x9C""feild\xE2\x80\x9D"), (std::vector<SpellFlag>{{3, 8}}));
  EXPECT_EQ(small.checker.CheckLine("'feild' \xE2\x80\x98""wrod\xE2\x80\x99"),
            (std::vector<SpellFlag>{{1, 6}, {11, 15}}));
  EXPECT_EQ(small.checker.CheckLine(""), std::vector<SpellFlag>{});
}

TEST(SpellChecker, WordsOfALine) {
  struct TokenCase {
    const char* line;
    std::vector<std::string> words;
  };
  const TokenCase kCases[] = {
      {"rock-and-roll, baby!", {"rock", "and", "roll", "baby"}},
      {"'cause\xE2\x80\x94we're \xE2\x80\x9Cgone\xE2\x80\x9D", {"'cause", "we're", "gone"}},
      {"caf\xC3\xA9\xC2\xA0na\xC3\xAFve", {"caf\xC3\xA9", "na\xC3\xAFve"}},
      {"\xE2\x80\xA6", {}},
  };
  for (const TokenCase& row : kCases) {
    SCOPED_TRACE(row.line);
    std::string line = row.line;
    std::vector<std::string> words;
    for (const SpellChecker::Token& token : SpellChecker::Tokenize(line)) {
      words.push_back(line.substr(static_cast<size_t>(token.start), static_cast<size_t>(token.end - token.start)));
    }
    EXPECT_EQ(words, row.words);
  }
}

TEST(SpellChecker, UserWordsAndIgnoredWords) {
  SmallChecker small;
  ASSERT_EQ(small.Flagged("shoobidoo zorp"), (std::vector<std::string>{"shoobidoo", "zorp"}));
  EXPECT_TRUE(small.checker.AddToWordList("Shoobidoo"));
  small.checker.IgnoreInDocument("zorp");
  EXPECT_EQ(small.Flagged("shoobidoo zorp"), std::vector<std::string>{});
  // The list is saved; what was ignored is forgotten with the document.
  UserWordList reread(small.folder.path() + "/words.txt");
  EXPECT_EQ(reread.Words(), std::vector<std::string>{"Shoobidoo"});
  small.checker.ClearIgnored();
  EXPECT_EQ(small.Flagged("shoobidoo zorp"), std::vector<std::string>{"zorp"});
}

TEST(SpellChecker, WithoutASpellingDictionaryNothingIsFlagged) {
  TempFolder folder;
  std::unique_ptr<FixtureDict> pronouncing = DictWith(kPronouncingLines);
  WordFrequencies frequencies;
  HunspellDictionary spelling(folder.path() + "/missing");
  UserWordList userWords("");
  SpellChecker checker(pronouncing->dict, frequencies, spelling, userWords);
  EXPECT_FALSE(checker.IsReady());
  EXPECT_NE(checker.Problem().find(folder.path() + "/missing.aff"), std::string::npos) << checker.Problem();
  EXPECT_EQ(checker.CheckLine("wrod feild"), std::vector<SpellFlag>{});
  EXPECT_TRUE(checker.IsAccepted("wrod"));
  EXPECT_EQ(checker.Suggest("wrod"), std::vector<std::string>{});
}

TEST(SpellSuggester, SoundKeyAndEditDistance) {
  EXPECT_EQ(SpellSuggester::SoundKey("night"), SpellSuggester::SoundKey("nite"));
  EXPECT_EQ(SpellSuggester::SoundKey("phone"), SpellSuggester::SoundKey("fone"));
  EXPECT_EQ(SpellSuggester::SoundKey("luv"), SpellSuggester::SoundKey("love"));
  EXPECT_NE(SpellSuggester::SoundKey("night"), SpellSuggester::SoundKey("light"));
  EXPECT_EQ(SpellSuggester::EditDistance("wierd", "weird"), 1);   // a swap is one edit
  EXPECT_EQ(SpellSuggester::EditDistance("Recieve", "receive"), 1);
  EXPECT_EQ(SpellSuggester::EditDistance("", "abc"), 3);
  EXPECT_EQ(SpellSuggester::EditDistance("kitten", "sitting"), 3);
}

// ---- The real dictionaries (installed by set-up) ------------------------------

const char kRealHunspell[] = "/usr/share/hunspell/en_US";
const char kRealDictionary[] = "data/cmudict.0.7a";
const char kRealFrequencies[] = "data/word-frequencies.tsv";

bool RealDictionariesPresent() {
  return access((std::string(kRealHunspell) + ".dic").c_str(), R_OK) == 0 &&
         access(kRealDictionary, R_OK) == 0 && access(kRealFrequencies, R_OK) == 0;
}

TEST(SpellSuggester, RealDictionariesCorrectionsFirst) {
  if (!RealDictionariesPresent()) GTEST_SKIP() << "needs en_US Hunspell and the data folder";
  RhymeDictionary pronouncing(kRealDictionary);
  WordFrequencies frequencies(kRealFrequencies);
  HunspellDictionary spelling(kRealHunspell);
  UserWordList userWords("");
  SpellChecker checker(pronouncing, frequencies, spelling, userWords);
  struct SuggestionCase {
    const char* wrong;
    const char* first;
  };
  // Hunspell's own order puts these corrections later, or leaves them out
  // (February); the letter case follows the word's.
  const SuggestionCase kCases[] = {
      {"wich", "which"},     {"grammer", "grammar"}, {"suprise", "surprise"}, {"realy", "really"},
      {"febuary", "February"}, {"Recieve", "Receive"}, {"RECIEVE", "RECEIVE"}, {"thier", "their"},
  };
  for (const SuggestionCase& row : kCases) {
    SCOPED_TRACE(row.wrong);
    EXPECT_FALSE(checker.IsAccepted(row.wrong));
    std::vector<std::string> suggestions = checker.Suggest(row.wrong);
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(suggestions[0], row.first);
    // Each word of each suggestion is known (Hunspell also offers splits: "g rammer").
    for (const std::string& suggestion : suggestions) {
      std::istringstream words(suggestion);
      for (std::string word; words >> word;) EXPECT_TRUE(spelling.Spell(word)) << suggestion;
    }
  }
}

}  // namespace

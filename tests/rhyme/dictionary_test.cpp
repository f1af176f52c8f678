#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "rhyme/FileLocations.h"
#include "rhyme/RhymeDictionary.h"

using namespace std::string_literals;

namespace {

const std::vector<std::string> kSmall = {
    ";;; a comment line",
    "!EXCLAMATION-POINT  EH2 K S K L AH0 M EY1 SH AH0 N P OY2 N T",
    "'BOUT  B AW1 T",
    "",
    "LOVE  L AH1 V",
    "LOVE(1)  L AO1 V",
    "READ  R IY1 D",
    "READ(1)  R EH1 D",
    "TOPAZ  T OW1 P AE2 Z",
};

}  // namespace

TEST(Dictionary, LoadsLetterInitialLinesInFileOrder) {
  auto d = DictWith(kSmall);
  ASSERT_TRUE(d->dict.WasFileRead());
  ASSERT_EQ(d->dict.words.count, 5);
  EXPECT_EQ(NameOf(d->dict.words[0]), "LOVE");   // comments and punctuation entries passed over
  EXPECT_EQ(NameOf(d->dict.words[4]), "TOPAZ");
  EXPECT_EQ(d->dict.GetNumWords(), 5);
}

TEST(Dictionary, LookupIgnoresLetterCaseOnly) {
  auto d = DictWith(kSmall);
  struct Case {
    const char* query;
    const char* found;   // null: not found
  };
  const Case cases[] = {
      {"love", "LOVE"},       {"LoVe", "LOVE"},       {"LOVE", "LOVE"},
      {"read(1)", "READ(1)"}, {"Read", "READ"},       {"topaz", "TOPAZ"},
      {"love ", nullptr},     {"love,", nullptr},     {"love\n", nullptr},
      {" love", nullptr},     {"", nullptr},          {"lov", nullptr},
      {"loves", nullptr},     {"'bout", nullptr},     {"read(2)", nullptr},
      {"\xc3\x89", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    Word* w = d->dict.GetWord(c.query);
    if (c.found == nullptr) {
      EXPECT_EQ(w, nullptr) << NameOf(w);
    } else {
      EXPECT_EQ(NameOf(w), c.found);
    }
  }
  EXPECT_EQ(d->dict.GetWord(static_cast<const char*>(nullptr)), nullptr);
}

TEST(Dictionary, OneEntryFindsThatEntryOnly) {
  auto d = DictWith({"ZEBRA  Z IY1 B R AH0"});
  EXPECT_EQ(NameOf(d->dict.GetWord("zebra")), "ZEBRA");
  for (const char* other : {"a", "zebras", "zebr", "zz"}) {
    EXPECT_EQ(d->dict.GetWord(other), nullptr) << other;
  }
}

// The real file's order differs from the lookup comparison ('(' sorts after
// '\'', '_' before letters); every entry must still be found, the earlier of
// two equal names wins, and words keeps file order.
TEST(Dictionary, FindsEveryEntryWhateverTheFileOrder) {
  auto d = DictWith({"A  AH0", "A(1)  EY1", "A'S  EY1 Z", "AIRY  EH1 R IY0", "AIR_FORCE  EH1 R F AO2 R S",
                     "Abc  EY1", "ABC  B IY1", "AB  EY1 B"});
  EXPECT_EQ(NameOf(d->dict.words[2]), "A'S");
  for (const char* name : {"a", "a(1)", "a's", "airy", "air_force", "ab"}) {
    EXPECT_NE(d->dict.GetWord(name), nullptr) << name;
  }
  EXPECT_EQ(d->dict.GetWord("abc"), d->dict.words[5]);   // first of the two equal names

  std::mt19937 random(11);
  std::vector<std::string> lines;
  const char letters[] = "abcdefgAB'(_.1";
  for (int i = 0; i < 3000; ++i) {
    std::string name(1, "ABCDE"[random() % 5]);
    for (int k = random() % 6; k > 0; --k) name += letters[random() % (sizeof letters - 1)];
    lines.push_back(name + "  K AE1 T");
  }
  auto shuffled = DictWith(lines);
  RhymeDictionary& dict = shuffled->dict;
  ASSERT_EQ(dict.words.count, 3000);
  for (int i = 0; i < dict.words.count; ++i) {
    Word* found = dict.GetWord(dict.words[i]->GetNameText());
    ASSERT_NE(found, nullptr) << i;
    // The first entry in file order with a name equal under the comparison.
    int first = i;
    for (int k = 0; k < i; ++k) {
      if (strcasecmp(dict.words[k]->GetNameText(), dict.words[i]->GetNameText()) == 0) {
        first = k;
        break;
      }
    }
    ASSERT_EQ(found, dict.words[first]) << dict.words[i]->GetNameText();
  }
}

TEST(Dictionary, BinarySearchCoversARangeOfTheLookupOrder) {
  auto d = DictWith({"DOG  D AO1 G", "CAT  K AE1 T", "BAT  B AE1 T"});
  // Lookup order: BAT, CAT, DOG; results are indices in file order.
  EXPECT_EQ(d->dict.BinarySearch("bat", 0, 2), 2);
  EXPECT_EQ(d->dict.BinarySearch("dog", 0, 2), 0);
  EXPECT_EQ(d->dict.BinarySearch("dog", 0, 1), -1);
  EXPECT_EQ(d->dict.BinarySearch("bat", 1, 2), -1);
  EXPECT_EQ(d->dict.BinarySearch("cat", 1, 1), 1);
  EXPECT_EQ(d->dict.BinarySearch("cat", 2, 1), -1);
  EXPECT_EQ(d->dict.BinarySearch("cat", -5, 99), 1);
}

TEST(Dictionary, MissingFileReportsAndLeavesItEmpty) {
  testing::internal::CaptureStderr();
  RhymeDictionary d("/nonexistent/cmudict");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ERROR: could not open /nonexistent/cmudict for reading\n");
  EXPECT_FALSE(d.WasFileRead());
  EXPECT_EQ(d.words.count, 0);
  EXPECT_EQ(d.GetWord("love"), nullptr);
  List<Word*> rhymes;
  d.GetRhymes(d.GetWord("love"), rhymes);
  EXPECT_EQ(rhymes.count, 0);
}

// The default dictionary is searched for from the working directory first
// (a build tree is run from the repository's root), then beside the program
// and in its installed data folder; with none, every place is named.
TEST(DictionaryDeathTest, DefaultPathIsRelativeToTheWorkingDirectory) {
  char dir[] = "/tmp/tavlen-cwd-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string exeFolder = FileLocations::ExecutableFolder();
  ASSERT_FALSE(exeFolder.empty());
  const std::string prefix = exeFolder.substr(0, exeFolder.find_last_of('/'));
  EXPECT_EXIT(
      {
        if (chdir(dir) != 0) exit(3);
        RhymeDictionary d;
        exit(d.words.count == 0 && d.GetWord("a") == nullptr ? 0 : 4);
      },
      testing::ExitedWithCode(0),
      Exactly("ERROR: could not open ./data/cmudict.0.7a for reading\n"
              "ERROR: could not open " + exeFolder + "/data/cmudict.0.7a for reading\n"
              "ERROR: could not open " + prefix + "/share/tavlen/cmudict.0.7a for reading\n"));

  const std::string data = std::string(dir) + "/data";
  ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
  {
    std::ofstream(data + "/cmudict.0.7a") << "CAT  K AE1 T\nBAT  B AE1 T\n";
  }
  EXPECT_EXIT(
      {
        if (chdir(dir) != 0) exit(3);
        RhymeDictionary d;
        exit(d.WasFileRead() && d.words.count == 2 && d.GetWord("bat") != nullptr ? 0 : 4);
      },
      testing::ExitedWithCode(0), Exactly(""));
  unlink((data + "/cmudict.0.7a").c_str());
  rmdir(data.c_str());
  rmdir(dir);
}

// The messages say which line of which file is wrong, then what is wrong.
TEST(DictionaryDeathTest, MalformedEntriesStopTheLoad) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"unknown phone", {"CAT  K AE1 T", "DOG  D QQ1 G"}, 2, "ERROR: could not find phone Id for -->QQ<--\n"},
      {"lower-case phone", {"CAT  k AE1 T"}, 1, "ERROR: could not find phone Id for -->k<--\n"},
      {"tab between phones", {"CAT  K\tAE1 T"}, 1, "ERROR: could not find phone Id for -->K\tAE1<--\n"},
      {"the rest of a line over 255 characters",
       {";;; comment", "CAT  K AE1 T" + std::string(243, ' ') + "OOPS Y2"}, 2,
       "ERROR: could not find phone Id for -->OOPS<--\n"},
      {"a phone far along a line of 10,000", {"LONG " + std::string(10000 * 4, ' ') + " I"}, 1,
       "ERROR: could not find phone Id for -->I<--\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(JoinLines(c.lines));   // made here: the child ends without unwinding
    const std::string where = "ERROR in " + std::string(file.path()) + ", line " + std::to_string(c.line) + ":\n";
    EXPECT_EXIT(RhymeDictionary d(file.path()), testing::ExitedWithCode(255), Exactly(where + c.message));
  }
}

// A line is an entry as a whole, however long: no piece of it may pass for
// an entry of its own.
TEST(Dictionary, LongLinesAreReadWhole) {
  std::string manyPhones = "LONG ";
  for (int i = 0; i < 10000; ++i) manyPhones += i == 5000 ? " AH1" : " T";
  const std::string longName(100000, 'W');
  auto d = DictWith({";;; " + std::string(300, 'C'), manyPhones, longName + "  L AH1 V", "LOVE  L AH1 V"});
  ASSERT_EQ(d->dict.words.count, 3);
  EXPECT_EQ(NameOf(d->dict.words[0]), "LONG");
  EXPECT_EQ(d->dict.words[0]->GetNumSymbols(), 10000);
  EXPECT_EQ(d->dict.words[0]->GetAccentInd(), 5000);
  EXPECT_EQ(NameOf(d->dict.GetWord(longName.c_str())), longName);
  List<Word*> rhymes;
  d->dict.GetRhymes(d->dict.GetWord("love"), rhymes);
  EXPECT_EQ(rhymes.count, 2);
}

// Hostile files: the load either succeeds or stops with one of the engine's
// messages and status 255; it never crashes (ASan and UBSan builds check the
// memory side).
TEST(DictionaryDeathTest, HostileFilesNeverCrash) {
  std::mt19937 random(3);
  std::string garbage;
  for (int i = 0; i < 20000; ++i) garbage += static_cast<char>(random() % 256);
  std::string printable;
  const char phones[] = " AH0 K R EH2 D T  ";
  for (int i = 0; i < 20000; ++i) printable += i % 97 == 0 ? '\n' : phones[random() % (sizeof phones - 1)];
  std::string manyPhones = "LONGWORD";
  for (int i = 0; i < 2000; ++i) manyPhones += " AH1";
  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {
      {"binary garbage", garbage},
      {"phone soup", "A" + printable},
      {"NUL bytes", "CAT  K AE1 T\nDO\0G  D AO1 G\n\0\0\0\nBAT  B AE1 T\n"s},
      {"empty", ""},
      {"one long name", std::string(100000, 'W') + "  W ER1 D\n"},
      {"line feeds only", std::string(5000, '\n')},
      {"2000 phones on one line", manyPhones + "\n"},
      {"CR only", std::string(300, '\r')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.content);
    EXPECT_EXIT(
        {
          RhymeDictionary d(file.path());
          for (int i = 0; i < d.words.count; ++i) {
            if (d.GetWord(d.words[i]->GetNameText()) == nullptr) exit(5);
            List<Word*> rhymes;
            d.GetRhymes(d.words[i], rhymes);
            free(d.GetFormattedRhymesListing(rhymes));
          }
          exit(0);
        },
        [](int status) { return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 255); },
        "");
  }
}

TEST(Dictionary, EmptyFileIsReadAndEmpty) {
  TempFile file("");
  RhymeDictionary d(file.path());
  EXPECT_TRUE(d.WasFileRead());
  EXPECT_EQ(d.words.count, 0);
  EXPECT_EQ(d.GetWord("a"), nullptr);
}

TEST(Dictionary, ANullPathReadsNothing) {
  testing::internal::CaptureStderr();
  RhymeDictionary d(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(d.WasFileRead());
  EXPECT_EQ(d.GetNumWords(), 0);
  EXPECT_EQ(d.GetWord("love"), nullptr);
}

// The program's dictionary is swapped in after a load elsewhere: every
// query, indexes built on first use included, must follow the content.
TEST(Dictionary, SwapExchangesEntriesAndIndexes) {
  auto loaded = DictWith(kSmall);
  RhymeDictionary empty(nullptr);
  const Word* love = loaded->dict.GetWord("love");   // builds the hash index
  ASSERT_NE(loaded->dict.GetMergedVowelKeys(), nullptr);
  ASSERT_EQ(loaded->dict.BinarySearch("read", 0, 4), 2);  // and the lookup order

  empty.Swap(loaded->dict);
  EXPECT_TRUE(empty.WasFileRead());
  EXPECT_EQ(empty.GetNumWords(), 5);
  EXPECT_EQ(empty.GetWord("LOVE"), love);
  EXPECT_EQ(NameOf(empty.GetWord("topaz")), "TOPAZ");
  EXPECT_EQ(empty.BinarySearch("read", 0, 4), 2);
  EXPECT_NE(empty.GetMergedVowelKeys(), nullptr);
  int divisions[RhymeDictionary::kWordDivisions];
  int count = 0;
  empty.GetSyllableDivisions("topaz", divisions, count);
  EXPECT_EQ(count, 2);

  EXPECT_FALSE(loaded->dict.WasFileRead());
  EXPECT_EQ(loaded->dict.GetNumWords(), 0);
  EXPECT_EQ(loaded->dict.GetWord("love"), nullptr);
  EXPECT_EQ(loaded->dict.GetMergedVowelKeys(), nullptr);
}

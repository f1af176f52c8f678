// The word frequency file: counts looked up as the listings need them, and a
// missing or damaged file that leaves the table empty with one line on stderr.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "rhyme/WordFrequencies.h"

TEST(WordFrequencies, CountsIgnoreLetterCaseAndAlternateMarkers) {
  TempFile file("love\t56864\nbaehr\t3\nlove's\t120\nHello\t10\nhello\t5\nread\t9\nREAD\t1\n");
  WordFrequencies frequencies(file.path());
  ASSERT_TRUE(frequencies.WasFileRead());
  struct Case {
    const char* name;
    unsigned count;
    bool familiar;
  };
  const Case cases[] = {
      {"love", 56864, true},   {"LOVE", 56864, true},    {"Love(1)", 56864, true},
      {"love's", 120, true},   {"baehr", 3, false},      {"hello", 15, true},   // summed over case
      {"read", 10, true},      {"read(2)", 10, true},    {"lov", 0, false},
      {"loves", 0, false},     {"love(", 0, false},      {"love()", 0, false},  // not a marker
      {"", 0, false},          {"(1)", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(frequencies.GetCount(c.name), c.count);
    EXPECT_EQ(frequencies.IsFamiliar(c.name), c.familiar);
  }
  EXPECT_EQ(frequencies.GetCount(nullptr), 0u);
}

TEST(WordFrequencies, AcceptedLayouts) {
  struct Case {
    const char* name;
    std::string content;
    unsigned loveCount;
  };
  const Case cases[] = {
      {"CR LF lines", "cat\t4\r\nlove\t12\r\n", 12},
      {"no line feed at the end", "cat\t4\nlove\t12", 12},
      {"empty lines passed over", "\n\nlove\t12\n\n", 12},
      {"largest count", "love\t4294967295\n", 4294967295u},
      {"sum stops at the largest count", "love\t4294967295\nLOVE\t7\n", 4294967295u},
      {"empty file", "", 0},
      {"thousands of words", [] {
         std::string many;
         for (int i = 0; i < 5000; ++i) many += "w" + std::to_string(i) + "\t" + std::to_string(i) + "\n";
         return many + "love\t12\n";
       }(), 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.content);
    testing::internal::CaptureStderr();
    WordFrequencies frequencies(file.path());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(frequencies.WasFileRead());
    EXPECT_EQ(frequencies.GetCount("love"), c.loveCount);
  }
}

TEST(WordFrequencies, DamagedFileIsNotUsedAndSaysWhere) {
  struct Case {
    const char* name;
    std::string content;
    int line;
  };
  const Case cases[] = {
      {"no tab", "love\t12\nhear 5\n", 2},
      {"no count", "love\t\n", 1},
      {"no word", "\t12\n", 1},
      {"count with a sign", "love\t-12\n", 1},
      {"count with a letter", "love\t12x\n", 1},
      {"count too large", "love\t4294967296\n", 1},
      {"count of many digits", "love\t000000000012\n", 1},
      {"two tabs", "love\t12\t3\n", 1},
      {"space in the word", "love me\t12\n", 1},
      {"NUL in the word", std::string("lo\0ve\t12\n", 9), 1},
      {"JSON instead", "[{\"word\": \"love\", \"count\": 12}]\n", 1},
      {"damage after good lines", "cat\t4\ndog\t5\nlove\t12\n\nbird\n", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.content);
    testing::internal::CaptureStderr();
    WordFrequencies frequencies(file.path());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: " + std::string(file.path()) + " line " + std::to_string(c.line) +
                  " is not a word, a tab and a count; rhymes are listed without word frequencies\n");
    EXPECT_FALSE(frequencies.WasFileRead());
    EXPECT_EQ(frequencies.GetCount("cat"), 0u);   // nothing kept from before the damage
  }
}

TEST(WordFrequencies, MissingFileSaysSoOnce) {
  const char* const paths[] = {"/nonexistent/word-frequencies.tsv", "/tmp"};
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    testing::internal::CaptureStderr();
    WordFrequencies frequencies(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: could not open " + std::string(path) +
                  " for reading; rhymes are listed without word frequencies\n");
    EXPECT_FALSE(frequencies.WasFileRead());
    EXPECT_EQ(frequencies.GetCount("love"), 0u);
  }
  WordFrequencies none;
  EXPECT_FALSE(none.WasFileRead());
  EXPECT_FALSE(none.IsFamiliar("love"));
}

TEST(WordFrequencies, SwapExchangesTheTables) {
  TempFile file("love\t56864\nbaehr\t3\n");
  WordFrequencies loaded(file.path());
  WordFrequencies empty;
  empty.Swap(loaded);
  EXPECT_TRUE(empty.WasFileRead());
  EXPECT_EQ(empty.GetCount("love"), 56864u);
  EXPECT_EQ(empty.GetCount("baehr"), 3u);
  EXPECT_FALSE(loaded.WasFileRead());
  EXPECT_EQ(loaded.GetCount("love"), 0u);
}

// The word frequency file: counts looked up as the listings need them;
// damaged lines skipped and counted on stderr; a file that is missing, no
// regular file or without counts leaves the table empty and says why.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "rhyme/WordFrequencies.h"

// Writes small files of words and counts, loads each through the WordFrequencies constructor and
// checks lookups, state and messages. All reading and reporting is expected during construction,
// so the tests that check messages start capturing standard error just before it. Afterwards
// GetCount and IsFamiliar answer from the table, while WasFileRead and Problem tell whether there
// is a usable table and why not. Damaged lines produce a warning and leave the rest usable; a file
// with no counts or one that cannot be read leaves the table empty with a reason.
TEST(WordFrequencies, CountsIgnoreLetterCaseAndAlternateMarkers) {
  TempFile file("love\t56864\nbaehr\t3\nlove's\t120\nHello\t10\nhello\t5\nread\t9\nREAD\t1\n");
  WordFrequencies frequencies(file.path());
  ASSERT_TRUE(frequencies.WasFileRead());
  struct Case {
    const char* name;
    unsigned count;
    bool familiar;
  };
  // Lines that differ only in case are added up: Hello 10 and hello 5 give 15. A number in
  // parentheses at the end is dropped before the lookup, but "love(" and "love()" are looked up as
  // they stand and not found. The rows place the limit for a familiar word above 3 and no higher
  // than 10.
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
  // A null word is a permitted argument and counts as unknown.
  EXPECT_EQ(frequencies.GetCount(nullptr), 0u);
}

TEST(WordFrequencies, AcceptedLayouts) {
  struct Case {
    const char* name;
    std::string content;
    unsigned loveCount;
  };
  // The largest count is the maximum of a 32-bit unsigned number. Adding 7 to it would wrap round
  // to 6, so the sum has to stop at the maximum instead.
  const Case cases[] = {
      {"CR LF lines", "cat\t4\r\nlove\t12\r\n", 12},
      {"no line feed at the end", "cat\t4\nlove\t12", 12},
      {"empty lines passed over", "\n\nlove\t12\n\n", 12},
      {"largest count", "love\t4294967295\n", 4294967295u},
      {"sum stops at the largest count", "love\t4294967295\nLOVE\t7\n", 4294967295u},
      {"thousands of words", [] {
         std::string many;
         // The words contain digits and the first has a count of 0; both must be accepted without
         // a warning.
         for (int i = 0; i < 5000; ++i) many += "w" + std::to_string(i) + "\t" + std::to_string(i) + "\n";
         return many + "love\t12\n";
       }(), 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.content);
    testing::internal::CaptureStderr();
    WordFrequencies frequencies(file.path());
    // Fetching the text also ends the capture, so it is done before the other checks. Empty lines
    // and CR LF ends must not be reported as damage.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(frequencies.WasFileRead());
    EXPECT_EQ(frequencies.GetCount("love"), c.loveCount);
  }
}

// One damaged line costs its own word, not the table: the rest is read,
// and stderr counts what was skipped and names the first such line.
TEST(WordFrequencies, DamagedLinesAreSkippedAndCounted) {
  struct Case {
    const char* name;
    std::string content;
    int skipped;
    int firstLine;
  };
  const std::string good = "cat\t4\nlove\t12\n";
  const Case cases[] = {
      {"no tab", good + "hear 5\n", 1, 3},
      {"no count", "love\t\n" + good, 1, 1},
      {"no word", good + "\t12\n", 1, 3},
      {"count with a sign", good + "bird\t-12\n", 1, 3},
      {"count with a letter", good + "bird\t12x\n", 1, 3},
      {"count too large", good + "bird\t4294967296\n", 1, 3},
      {"count of many digits", good + "bird\t000000000012\n", 1, 3},
      {"two tabs", good + "bird\t12\t3\n", 1, 3},
      {"space in the word", good + "bird me\t12\n", 1, 3},
      {"NUL in the word", good + std::string("bi\0rd\t12\n", 9), 1, 3},
      {"damage between good lines, no line feed at the end", "dog\t5\n\nbird\ncat\t4\nx y\nlove\t12", 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.content);
    testing::internal::CaptureStderr();
    WordFrequencies frequencies(file.path());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: " + std::string(file.path()) + ": " + std::to_string(c.skipped) +
                  (c.skipped == 1 ? " line" : " lines") +
                  " skipped, not a word, a tab and a count (the first: line " +
                  std::to_string(c.firstLine) + ")\n");
    // Skipped lines do not make the file unusable: Problem stays empty, and the warning goes to
    // standard error only.
    EXPECT_TRUE(frequencies.WasFileRead());
    EXPECT_EQ(frequencies.Problem(), "");
    EXPECT_EQ(frequencies.GetCount("cat"), 4u);
    EXPECT_EQ(frequencies.GetCount("love"), 12u);
    // A damaged line adds nothing, not even the part of its count that could be read, such as the
    // 12 in "12x".
    EXPECT_EQ(frequencies.GetCount("bird"), 0u);
  }
}

// No counts at all: nothing to order by, and the reason is kept for the
// program to show.
TEST(WordFrequencies, AFileWithoutCountsIsUnusableAndSaysWhy) {
  // The JSON text has no tab, so its one line is damaged and nothing remains to be counted.
  const std::string cases[] = {"", "\n\n", "[{\"word\": \"love\", \"count\": 12}]\n"};
  for (const std::string& content : cases) {
    SCOPED_TRACE(content);
    TempFile file(content);
    testing::internal::CaptureStderr();
    WordFrequencies frequencies(file.path());
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string problem = std::string(file.path()) + " holds no word counts";
    // A search instead of a comparison, because the file with a damaged line also gives a warning
    // about skipped lines.
    EXPECT_NE(said.find("ERROR: " + problem + "; rhymes are listed without word frequencies\n"),
              std::string::npos)
        << said;
    // The file could be opened here, yet it reports as not read: the flag stands for having
    // counts, not for a successful open.
    EXPECT_FALSE(frequencies.WasFileRead());
    EXPECT_EQ(frequencies.Problem(), problem);
  }
}

// A FIFO is refused at once: opening it to read would wait for a writer.
TEST(WordFrequencies, MissingFileOrOneThatIsNoRegularFileSaysSoOnce) {
  char folder[] = "/tmp/tavlen-freq-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string fifo = std::string(folder) + "/word-frequencies.tsv";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // "/tmp" is there because a folder can be opened for reading on Linux and fails only when read.
  // All three paths must give the same message.
  const std::string paths[] = {"/nonexistent/word-frequencies.tsv", "/tmp", fifo};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    testing::internal::CaptureStderr();
    WordFrequencies frequencies(path.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: could not open " + path +
                  " for reading; rhymes are listed without word frequencies\n");
    // Problem holds the bare reason, without the "ERROR: " prefix and the remark about listings
    // that standard error gets.
    EXPECT_EQ(frequencies.Problem(), "could not open " + path + " for reading");
    EXPECT_FALSE(frequencies.WasFileRead());
    EXPECT_EQ(frequencies.GetCount("love"), 0u);
  }
  // A table made without a path is a valid empty one, and its lookups work.
  WordFrequencies none;
  EXPECT_FALSE(none.WasFileRead());
  EXPECT_FALSE(none.IsFamiliar("love"));
  // The FIFO goes first, since rmdir removes only an empty folder.
  unlink(fifo.c_str());
  rmdir(folder);
}

TEST(WordFrequencies, SwapExchangesTheTables) {
  TempFile file("love\t56864\nbaehr\t3\n");
  WordFrequencies loaded(file.path());
  WordFrequencies empty;
  // The exchange has to work both ways: the counts and the read state move into the empty object,
  // and the loaded one is left as the empty one was.
  empty.Swap(loaded);
  EXPECT_TRUE(empty.WasFileRead());
  EXPECT_EQ(empty.GetCount("love"), 56864u);
  EXPECT_EQ(empty.GetCount("baehr"), 3u);
  EXPECT_FALSE(loaded.WasFileRead());
  EXPECT_EQ(loaded.GetCount("love"), 0u);
}

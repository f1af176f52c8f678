// tavlen-dict, run as a child process with a fixture dictionary.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "spelling_fixture.h"

namespace {

// Runs the tavlen-dict binary as a child process and compares its exit status, standard output and
// standard error with expected text. Tests write a small dictionary, and where needed word counts,
// a thesaurus or a spelling dictionary, to temporary files and name them on the command line or
// place them where the tool looks for them. RunTool forks, points the child's three standard
// streams at temporary files, waits for it to end and returns what it left as a ToolRun. Most
// expected texts are complete, so a change in order, blank lines or wording fails a test.
struct ToolRun {
  int status;   // exit status, or -1 when it did not exit normally
  std::string out;
  std::string err;
};

// Binary mode keeps CR and LF bytes as the tool wrote them. A file that cannot be opened reads as
// an empty string, the same as an empty file.
std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the tool (another copy of it when tool is given) from the working
// directory, or from folder when one is given.
ToolRun RunTool(const std::vector<std::string>& args, const std::string& input = "",
                const std::string& tool = TAVLEN_DICT_TOOL, const std::string& folder = "") {
  // Plain files stand in for pipes, so the parent need not feed input and drain output at the same
  // time. With pipes, a child blocked on a full output pipe could wait forever for a parent that
  // is itself waiting in waitpid.
  TempFile in(input);
  TempFile out("");
  TempFile err("");
  pid_t pid = fork();
  // Every way out of this branch is execv or _exit. The forked copy of the test program must not
  // return into the test or run the destructors and exit handlers it shares with the parent.
  if (pid == 0) {
    int fdIn = open(in.path(), O_RDONLY);
    int fdOut = open(out.path(), O_WRONLY | O_TRUNC);
    int fdErr = open(err.path(), O_WRONLY | O_TRUNC);
    // Statuses 97, 98 and 99 tell a failed set-up in the child apart from the tool's own results,
    // which these tests expect to be 0, 1, 2 or 255.
    if (fdIn < 0 || fdOut < 0 || fdErr < 0) _exit(99);
    // The change of folder comes after the three files are opened, so their paths are still
    // resolved from the original directory. The program path is resolved later, by execv, so a
    // relative one would be looked up from the new folder.
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(97);
    dup2(fdIn, 0);
    dup2(fdOut, 1);
    dup2(fdErr, 2);
    // execv wants pointers to writable characters, so the program name and arguments are copied
    // first. The pointers are taken once the vector of copies is complete, because a later
    // reallocation could leave them dangling.
    std::vector<char*> argv;
    std::string program = tool;
    argv.push_back(&program[0]);
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(&a[0]);
    // execv finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails, since on success it does not return.
    _exit(98);
  }
  int status = 0;
  // The output files are read only after the child has ended, when all it wrote is in them.
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status and is reported as -1. An ordinary exit gives 0
  // to 255, so the two cannot be confused.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out.path()), ReadAll(err.path())};
}

// CAT, BAT and FORMAT all end in AE1 T and so rhyme across two syllable counts, while DOG rhymes
// with nothing else here. Words such as "the", "radio" and "xylo" are left out on purpose of the
// list, so tests that use them exercise words without a pronunciation.
const std::vector<std::string> kLines = {
    "CAT  K AE1 T",   "BAT  B AE1 T", "FORMAT  F AO0 R M AE1 T", "DOG  D AO1 G",
    "HELLO  HH AH0 L OW1", "NATION  N EY1 SH AH0 N",
};

}  // namespace

TEST(TavlenDict, RhymesPrintsWhatARhymePaneShows) {
  TempFile dict(JoinLines(kLines));
  // One word per kind of answer: "Cat" is found whatever its letter case, "nope" is not in the
  // dictionary, and "dog" has no partner. A listing includes the word asked for, which is why
  // "dog" prints itself and not "no rhymes found".
  ToolRun run = RunTool({"--dict", dict.path(), "rhymes", "Cat", "nope", "dog"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "1 syllable:\ncat, bat\n\n2 syllables:\nformat\n\n"
            "no rhymes found\n"
            "1 syllable:\ndog\n\n");
  // An unknown word is an ordinary answer on standard output, not an error.
  EXPECT_EQ(run.err, "");
}

TEST(TavlenDict, CountPrintsEachLinesTotal) {
  TempFile dict(JoinLines(kLines));
  struct Case {
    const char* name;
    std::string input;
    std::string output;
  };
  // The first row adds up as 2 + 2 for "hello nation", 1 + 1 for "the cat", 0 for the empty line
  // and 3 for "radio", which has no line feed after it. The 3000 letters must give a single
  // number: a line read in pieces and counted piece by piece would print more than one or a larger
  // total.
  const Case cases[] = {
      {"last line without line feed", "hello nation\nthe cat\n\nradio", "4\n2\n0\n3\n"},
      {"no input", "", ""},
      {"a line far over 255 characters", std::string(3000, 'a') + "\n", "1\n"},
      {"CR LF lines", "hello\r\ncat\r\n", "2\n1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolRun run = RunTool({"--dict", dict.path(), "count"}, c.input);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.output);
  }
}

TEST(TavlenDict, StressPrintsOneMarkPerCountedSyllable) {
  TempFile dict(JoinLines(kLines));
  // "hello" is AH0 OW1 and "nation" EY1 AH0, so the first line becomes -+ and +- joined, -++-. A
  // syllable of a word missing from the dictionary is marked with a question mark, as in ?+ for
  // "the cat". The empty line stays an empty line.
  const std::string input = "hello nation\n\nthe cat\nxylo, dog!\r\nformat";
  ToolRun stress = RunTool({"--dict", dict.path(), "stress"}, input);
  EXPECT_EQ(stress.status, 0);
  EXPECT_EQ(stress.err, "");
  EXPECT_EQ(stress.out, "-++-\n\n?+\n??+\n-+\n");
  // Line for line as long as count's number.
  ToolRun count = RunTool({"--dict", dict.path(), "count"}, input);
  std::istringstream marks(stress.out), counts(count.out);
  std::string markLine, countLine;
  int lines = 0;
  while (std::getline(marks, markLine) && std::getline(counts, countLine)) {
    SCOPED_TRACE(markLine);
    // One mark stands for one syllable, so -++- has length 4 and count must print "4". The empty
    // mark line has length 0 and must match "0".
    EXPECT_EQ(std::to_string(markLine.size()), countLine);
    ++lines;
  }
  // The loop stops at the shorter of the two outputs, so without this check missing lines would
  // pass unnoticed.
  EXPECT_EQ(lines, 5);
}

TEST(TavlenDict, DividePrintsCountAndPoints) {
  TempFile dict(JoinLines(kLines));
  // This run also covers the --dict=PATH spelling; the other tests pass the path as a separate
  // argument.
  ToolRun run = RunTool({"--dict=" + std::string(dict.path()), "divide", "nation", "radio", "cat", "shh", "table"});
  EXPECT_EQ(run.status, 0);
  // Each line holds the word, its syllable count and the offsets where syllables start, counted
  // from 0. For "nation" the points 0 and 2 give na and tion. "radio" and "table" are not in the
  // dictionary and still get points, and "shh", with no syllable, keeps its second tab before an
  // empty list.
  EXPECT_EQ(run.out, "nation\t2\t0 2\nradio\t3\t0 2 4\ncat\t1\t0\nshh\t0\t\ntable\t2\t0 3\n");
}

TEST(TavlenDict, SchemePrintsOneLineOfLabelsPerStanza) {
  TempFile dict(JoinLines(kLines));
  struct Case {
    const char* name;
    std::string input;
    std::string output;
  };
  // Labels start again at A in each stanza: "format" is B in the second stanza, although it rhymes
  // with "cat", the A of the first. A line of only spaces or tabs separates stanzas like an empty
  // one, and a run of such lines yields no empty output line. Punctuation after the last word does
  // not affect the rhyme.
  const Case cases[] = {
      {"two stanzas", "the cat\nthe dog\na bat\n\nhello\nformat\n", "A B A\nA B\n"},
      {"several blank lines, some of blanks, between and around",
       "\n\nthe cat,\n  \n\t\n\nthe bat!\nthe dog\n\n", "A\nA B\n"},
      {"last line without line feed, CR LF lines", "cat\r\nbat\r\n\r\ndog", "A A\nA\n"},
      {"no input", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolRun run = RunTool({"--dict", dict.path(), "scheme"}, c.input);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.output);
    EXPECT_EQ(run.err, "");
  }
}

TEST(TavlenDict, ErrorsAndUsage) {
  ToolRun missing = RunTool({"--dict", "/nonexistent/dict", "rhymes", "cat"});
  EXPECT_NE(missing.status, 0);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "ERROR: could not open /nonexistent/dict for reading\n");

  // QQ is no phone, and it stands on the second line so that the reported line number is put to
  // the test. The message names the phone without its stress digit.
  TempFile bad(JoinLines({"CAT  K AE1 T", "DOG  D QQ1 G"}));
  ToolRun malformed = RunTool({"--dict", bad.path(), "count"}, "cat\n");
  // An exit status keeps only its low eight bits, so an exit code of -1 arrives as 255.
  EXPECT_EQ(malformed.status, 255);
  EXPECT_EQ(malformed.err, "ERROR in " + std::string(bad.path()) + ", line 2:\n"
                           "ERROR: could not find phone Id for -->QQ<--\n");

  // The list covers no command at all, commands without their words, an option whose value uses up
  // the only word, words given to commands that read standard input, and an unknown command. The
  // last row names a dictionary but no command, and must give the usage text rather than a
  // complaint about the file "x".
  const std::vector<std::vector<std::string>> usageErrors = {
      {}, {"rhymes"}, {"divide"}, {"synonyms"}, {"synonyms", "--rhymes-with"}, {"synonyms", "--rhymes-with", "car"},
      {"synonyms", "--near", "happy"}, {"sounds-like"}, {"count", "extra"}, {"scheme", "extra"}, {"stress", "extra"}, {"frobnicate", "x"}, {"--dict"}, {"--dict", "x"},
  };
  for (const auto& args : usageErrors) {
    std::string joined;
    for (const std::string& a : args) joined += a + " ";
    SCOPED_TRACE(joined);
    ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // With a start position of 0, rfind can match only at the beginning, so this is a test for a
    // prefix.
    EXPECT_EQ(run.err.rfind("usage: tavlen-dict", 0), 0u) << run.err;
  }
}

// The default dictionary is ./data/cmudict.0.7a of the working directory
// when it has one (the tests run from the repository root, where set-up
// puts it).
TEST(TavlenDict, DefaultDictionary) {
  // No folder is passed, so the child inherits the working directory of the test program, and the
  // result depends on where the tests are started.
  ToolRun run = RunTool({"rhymes", "orange"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "2 syllables:\norange\n\n");
}

// An installed copy (PREFIX/bin/tavlen-dict) started from any folder finds
// PREFIX/share/tavlen/cmudict.0.7a; a dictionary in the working directory
// still comes first, and without either every place tried is named.
TEST(TavlenDict, InstalledCopyFindsItsDictionary) {
  // mkdtemp writes the chosen name over the X characters, so the pattern has to be a writable
  // array and not a pointer to a literal.
  char pattern[] = "/tmp/tavlen_installed_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  const std::string tool = root + "/prefix/bin/tavlen-dict";
  const std::string shared = root + "/prefix/share/tavlen";
  const std::string work = root + "/work";
  // All folders are made at once but left without a dictionary, so the first run finds the places
  // and no file in them. The single quotes keep the shell from splitting the paths, and the copy
  // is made only if mkdir succeeds.
  std::string make = "mkdir -p '" + root + "/prefix/bin' '" + shared + "' '" + work + "/data' && cp '" +
                     TAVLEN_DICT_TOOL + "' '" + tool + "'";
  ASSERT_EQ(system(make.c_str()), 0);

  // The three messages also fix the search order: the working directory, then data beside the
  // program, then share/tavlen under the prefix.
  ToolRun none = RunTool({"rhymes", "cat"}, "", tool, work);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "ERROR: could not open ./data/cmudict.0.7a for reading\n"
                      "ERROR: could not open " + root + "/prefix/bin/data/cmudict.0.7a for reading\n"
                      "ERROR: could not open " + shared + "/cmudict.0.7a for reading\n");

  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the tool is started.
  std::ofstream(shared + "/cmudict.0.7a") << JoinLines(kLines);
  ToolRun installed = RunTool({"rhymes", "cat"}, "", tool, work);
  EXPECT_EQ(installed.status, 0) << installed.err;
  EXPECT_EQ(installed.out, "1 syllable:\ncat, bat\n\n2 syllables:\nformat\n\n");

  // This dictionary has HAT where the installed one has BAT and FORMAT, so the output shows which
  // of the two was read.
  std::ofstream(work + "/data/cmudict.0.7a") << "CAT  K AE1 T\nHAT  HH AE1 T\n";
  ToolRun local = RunTool({"rhymes", "cat"}, "", tool, work);
  EXPECT_EQ(local.status, 0) << local.err;
  EXPECT_EQ(local.out, "1 syllable:\ncat, hat\n\n");

  std::string clean = "rm -rf '" + root + "'";
  EXPECT_EQ(system(clean.c_str()), 0);
}

namespace {

// HEAR, HERE and WEIR share IY1 R and are perfect rhymes. NEAR, FEAR and YEAR have IH1 R and match
// only once the vowels before R are merged; YEARS needs a dropped final consonant as well. BEAT
// shares the vowel of HEAR but ends in another consonant, and must not appear in any group.
const std::vector<std::string> kNearLines = {
    "HEAR  HH IY1 R",  "HERE  HH IY1 R",   "WEIR  W IY1 R",  "NEAR  N IH1 R",
    "FEAR  F IH1 R",   "YEAR  Y IH1 R",    "YEARS  Y IH1 R Z", "BEAT  B IY1 T",
};
// The counts are chosen so that sorting by them gives another order than the dictionary's, both
// for the perfect rhymes and for the near ones.
const char kNearCounts[] = "hear\t28000\nhere\t230000\nweir\t3\nnear\t9000\nfear\t5000\nyear\t20000\nyears\t8000\n";

}  // namespace

TEST(TavlenDict, CommonAndNearOptions) {
  TempFile dict(JoinLines(kNearLines));
  TempFile counts(kNearCounts);
  // Without --common the order is the dictionary's. With it, "here" (230000) moves ahead of "hear"
  // (28000).
  const std::string perfect = "1 syllable:\nhear, here, weir\n\n";
  const std::string common = "1 syllable:\nhere, hear, weir\n\n";
  // The near groups are sorted by count even when --common is absent: year 20000, near 9000, fear
  // 5000, where the dictionary has near, fear, year.
  const std::string near =
      "Near rhymes, vowels before R merged:\nyear, near, fear\n\n"
      "Near rhymes, final consonant added or dropped:\nyears\n\n";
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string out;
  };
  const Case cases[] = {
      {"no option", {}, perfect},
      {"--common", {"--common"}, common},
      {"--near starts with what the command prints without it", {"--near"}, perfect + near},
      {"both", {"--common", "--near"}, common + near},
      {"both, other order", {"--near", "--common"}, common + near},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // --dict and --freq stand before the command, the command's own options after it and before
    // the words.
    std::vector<std::string> args = {"--dict", dict.path(), "--freq", counts.path(), "rhymes"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("hear");
    args.push_back("nope");
    ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 0);
    // The unknown word gets its single line in all five cases, with no near groups added to it.
    EXPECT_EQ(run.out, c.out + "no rhymes found\n");
    EXPECT_EQ(run.err, "");
  }
}

// Without a usable frequency file the options list rhymes as without them,
// and the reason is given once however many words are asked for.
TEST(TavlenDict, MissingOrDamagedFrequencies) {
  TempFile dict(JoinLines(kNearLines));
  TempFile damaged("near nine\n");
  TempFile empty("");
  // The name is built on that of a temporary file that exists, which keeps it apart from other
  // runs.
  const std::string fifo = std::string(empty.path()) + ".fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string path;
    std::string err;
  };
  const Case cases[] = {
      {"missing", "/nonexistent/freq.tsv",
       "ERROR: could not open /nonexistent/freq.tsv for reading; rhymes are listed without word frequencies\n"},
      {"a FIFO, refused without waiting for a writer", fifo,
       "ERROR: could not open " + fifo + " for reading; rhymes are listed without word frequencies\n"},
      {"empty", empty.path(),
       "ERROR: " + std::string(empty.path()) +
           " holds no word counts; rhymes are listed without word frequencies\n"},
      {"nothing but damaged lines", damaged.path(),
       "WARNING: " + std::string(damaged.path()) +
           ": 1 line skipped, not a word, a tab and a count (the first: line 1)\n"
           "ERROR: " + std::string(damaged.path()) +
           " holds no word counts; rhymes are listed without word frequencies\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two words are asked for so that a reason printed once per word would show up twice in the
    // error text.
    ToolRun run = RunTool({"--dict", dict.path(), "--freq=" + c.path, "rhymes", "--common", "--near", "hear", "here"});
    EXPECT_EQ(run.status, 0);
    // Both listings fall back to dictionary order, and --near adds no groups when there are no
    // counts. The exit status stays 0, since the perfect rhymes can still be given.
    EXPECT_EQ(run.out, "1 syllable:\nhear, here, weir\n\n1 syllable:\nhear, here, weir\n\n");
    EXPECT_EQ(run.err, c.err);
  }
  unlink(fifo.c_str());
  // Without the options the file is not read at all.
  ToolRun plain = RunTool({"--dict", dict.path(), "--freq", "/nonexistent/freq.tsv", "rhymes", "hear"});
  EXPECT_EQ(plain.err, "");
  EXPECT_EQ(plain.out, "1 syllable:\nhear, here, weir\n\n");
}

TEST(TavlenDict, OptionUsageErrors) {
  TempFile dict(JoinLines(kNearLines));
  // Options belong to a place: --common before the command is refused, and so is --near after
  // "count". "--frequencies" checks that a longer name is not taken for --freq.
  const std::vector<std::vector<std::string>> usageErrors = {
      {"rhymes", "--common"},            {"rhymes", "--rare", "hear"}, {"--common", "rhymes", "hear"},
      {"count", "--near"},               {"--freq"},
      {"--freq", "x"},                   {"--frequencies", "x", "rhymes", "hear"},
  };
  for (const auto& args : usageErrors) {
    std::string joined;
    for (const std::string& a : args) joined += a + " ";
    SCOPED_TRACE(joined);
    // A good dictionary is always given, so the failure can come only from the arguments under
    // test.
    std::vector<std::string> withDict = {"--dict", dict.path()};
    withDict.insert(withDict.end(), args.begin(), args.end());
    ToolRun run = RunTool(withDict);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("usage: tavlen-dict", 0), 0u) << run.err;
  }
}

// The synonyms of each word and its sound-alikes, as the panes will show
// them; a thesaurus the user put under data/ is read before the system's.
TEST(TavlenDict, SynonymsAndSoundsLike) {
  char pattern[] = "/tmp/tavlen_thesaurus_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string work = pattern;
  ASSERT_EQ(system(("mkdir -p '" + work + "/data'").c_str()), 0);
  // The entry carries an antonym among its synonyms, and "unhappy" is also in the dictionary
  // below, so its absence from the output is due to the antonym mark.
  ThesaurusTexts thesaurus = ThesaurusWith({{"happy", {"(adj)|glad|cheerful|merry|unhappy (antonym)"}}});
  std::ofstream(work + "/data/th_en_US_v2.idx") << thesaurus.index;
  std::ofstream(work + "/data/th_en_US_v2.dat") << thesaurus.data;
  TempFile dict(JoinLines({"HAPPY  HH AE1 P IY0", "GLAD  G L AE1 D", "CHEERFUL  CH IH1 R F AH0 L",
                           "MERRY  M EH1 R IY0", "UNHAPPY  AH0 N HH AE1 P IY0", "HAPPEN  HH AE1 P AH0 N",
                           "SAPPY  S AE1 P IY0", "CAR  K AA1 R", "SAD  S AE1 D"}));
  // "happen", "unhappy" and "sad" have no count, which lets the listings mix counted and uncounted
  // words.
  TempFile counts("merry\t50\nglad\t900\ncheerful\t20\nsappy\t30\n");

  ToolRun synonyms = RunTool({"--dict", dict.path(), "--freq", counts.path(), "synonyms", "Happy", "car"}, "",
                             TAVLEN_DICT_TOOL, work);
  EXPECT_EQ(synonyms.status, 0) << synonyms.err;
  // "merry" and "cheerful" have the +- pattern of "happy" and come first, ordered by count, 50
  // before 20. "glad" has the highest count but another rhythm, so it goes under its syllable
  // count. "car" has no thesaurus entry and still gets its heading.
  EXPECT_EQ(synonyms.out,
            "Synonyms of happy (+-):\nSame rhythm:\nmerry, cheerful\n\n1 syllable:\nglad\n\n"
            "Synonyms of car (+):\nno synonyms found\n\n");
  EXPECT_EQ(synonyms.err, "");

  ToolRun rhyming = RunTool({"--dict", dict.path(), "--freq", counts.path(), "synonyms", "--rhymes-with", "sad",
                             "happy"}, "", TAVLEN_DICT_TOOL, work);
  // Only "glad" shares AE1 D with "sad"; the rhythm group is left empty and its heading disappears
  // with it.
  EXPECT_EQ(rhyming.out, "Synonyms of happy (+-) rhyming with sad:\n1 syllable:\nglad\n\n");

  ToolRun soundsLike = RunTool({"--dict", dict.path(), "--freq", counts.path(), "sounds-like", "happy"});
  EXPECT_EQ(soundsLike.status, 0) << soundsLike.err;
  // Within a group the count is not the first criterion: "sappy" (30) stands before "merry" (50).
  // "cheerful" and "car" are not listed at all.
  EXPECT_EQ(soundsLike.out, "Sounds like happy (+-):\nSame rhythm:\nsappy, merry, happen\n\n"
                            "1 syllable:\nglad, sad\n\n3 syllables:\nunhappy\n\n");

  EXPECT_EQ(system(("rm -rf '" + work + "'").c_str()), 0);
}

// spell: one line per flagged word, LINE:COLUMN WORD: suggestions, with a
// Hunspell dictionary and a word list of the test's own.
TEST(TavlenDict, SpellPrintsFlaggedWordsWithSuggestions) {
  TempFile dict(JoinLines(kLines));
  TempFile frequencies("word\t5000\nfield\t3000\n");
  TempFolder folder;
  // The --hunspell value is a path without extension; the tool adds .aff and .dic itself, as the
  // message for the missing dictionary below shows.
  std::string spelling = WriteHunspellDictionary(folder, "xx_XX", {"the", "word", "field", "hills", "cat"});
  std::string words = folder.Write("words.txt", "Zorblat\n");
  const std::vector<std::string> options = {"--dict", dict.path(), "--freq", frequencies.path(), "spell",
                                            "--words", words, "--hunspell", spelling};
  // The literal is split before "feild" because the letters f and e are hex digits and would be
  // taken into the \x9C escape. "zorblat" passes although the word list has it with a capital.
  ToolRun run = RunTool(options, "the wrod\n\n\xE2\x80\x9C""feild\xE2\x80\x9D hills zxqvj zorblat\n");
  EXPECT_EQ(run.status, 0);
  // Lines and columns count from 1, and columns count bytes. The opening quote mark takes three
  // bytes, so "feild" starts at column 4 and "zxqvj" at 19. A word without suggestions ends at the
  // colon, with no space after it.
  EXPECT_EQ(run.out, "1:5 wrod: word\n3:4 feild: field\n3:19 zxqvj:\n");
  EXPECT_EQ(run.err, "");

  std::vector<std::string> missingOptions = options;
  // Relies on the --hunspell value being the last element of options.
  missingOptions.back() = folder.path() + "/missing";
  ToolRun missing = RunTool(missingOptions, "wrod\n");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "tavlen-dict: no Hunspell dictionary at " + folder.path() + "/missing.aff and " +
                             folder.path() + "/missing.dic\n");

  ToolRun usage = RunTool({"--dict", dict.path(), "spell", "--frobnicate"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err.rfind("usage: tavlen-dict", 0), 0u) << usage.err;
}

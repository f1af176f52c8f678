// Spelling: how good the suggestions are, how much verse is flagged, and
// how fast lines are checked. Run from the repository root (the dictionary
// and the word frequencies are under ./data, the misspellings under
// ./bench/data; the Hunspell dictionary is the system's en_US).
//
// Suggestions: for each pair of bench/data/common-misspellings.tsv (our own
// list of common misspellings of familiar words), whether the misspelling
// is flagged and where its correction comes among the suggestions: first,
// or in the first five. Hunspell's own order is scored on the same
// candidates in the same run. Slow (Hunspell takes tens of milliseconds a
// word), so the quick test run leaves it out.
//
// Verse: the share of words flagged in the lines of the hand-scanned poems
// in the shared data folder, by Hunspell alone and by the checker.
//
// Speed, each against counting the same lines' syllables (what the program
// does for every line already): a 2,000-line lyric checked from cold (as
// on opening it), and one line checked again after an edit, with the
// verdicts of its words kept and with every word new.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/tsv_rows.h"

#include "rhyme/HunspellDictionary.h"
#include "rhyme/RhymeDictionary.h"
#include "rhyme/SpellChecker.h"
#include "rhyme/SpellSuggester.h"
#include "rhyme/UserWordList.h"
#include "rhyme/WordFrequencies.h"

namespace {

const char kDictionary[] = "data/cmudict.0.7a";
const char kFrequencies[] = "data/word-frequencies.tsv";
const char kHunspell[] = "/usr/share/hunspell/en_US";
const char kMisspellings[] = "bench/data/common-misspellings.tsv";
const char kHandScannedLines[] = TAVLEN_SHARED_DATA "/stress/hand-scanned-lines.tsv";
const char kTernaryLines[] = TAVLEN_SHARED_DATA "/stress/ternary-and-more.tsv";
const int kLyricLines = 2000;

// Everything the checker reads, loaded once.
struct Engine {
  RhymeDictionary dictionary{kDictionary};
  WordFrequencies frequencies{kFrequencies};
  HunspellDictionary spelling{kHunspell};
  UserWordList userWords{""};
  bool IsComplete() const {
    return dictionary.WasFileRead() && frequencies.WasFileRead() && spelling.IsLoaded();
  }
};

Engine* LoadedEngine() {
  static Engine* engine = access(kDictionary, R_OK) == 0 ? new Engine() : nullptr;
  return engine != nullptr && engine->IsComplete() ? engine : nullptr;
}

// The given column of a table file after its header row.
std::vector<std::string> ReadColumn(const char* path, size_t column) {
  std::vector<std::string> values;
  std::ifstream in(path);
  std::string row;
  std::getline(in, row);
  while (std::getline(in, row)) {
    std::vector<std::string> fields = SplitAtTabs(row);
    if (fields.size() > column) values.push_back(fields[column]);
  }
  return values;
}

// ---- Suggestions ---------------------------------------------------------------

struct Misspelling {
  std::string wrong;
  std::string right;
};

std::vector<Misspelling> ReadMisspellings() {
  std::vector<Misspelling> pairs;
  std::ifstream in(kMisspellings);
  std::string row;
  while (std::getline(in, row)) {
    std::vector<std::string> fields = SplitAtTabs(row);
    if (row.empty() || row[0] == '#' || fields.size() != 2) continue;
    pairs.push_back({fields[0], fields[1]});
  }
  return pairs;
}

struct Placing {
  int first = 0;
  int inFive = 0;
  void Add(const std::vector<std::string>& suggestions, const std::string& right) {
    for (size_t i = 0; i < suggestions.size() && i < 5; ++i) {
      if (suggestions[i] != right) continue;
      first += i == 0;
      ++inFive;
    }
  }
};

double Percent(long part, long whole) { return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0; }

void BM_SuggestionQuality(benchmark::State& state) {
  Engine* engine = LoadedEngine();
  std::vector<Misspelling> pairs = ReadMisspellings();
  if (engine == nullptr || pairs.empty()) {
    state.SkipWithError("dictionary, frequencies, en_US Hunspell dictionary or misspellings missing");
    return;
  }
  SpellChecker checker(engine->dictionary, engine->frequencies, engine->spelling, engine->userWords);
  SpellSuggester suggester(engine->dictionary, engine->frequencies, engine->spelling);
  int flagged = 0;
  Placing plain, ours;
  for (auto _ : state) {
    for (const Misspelling& pair : pairs) {
      flagged += !checker.IsAccepted(pair.wrong);
      std::vector<std::string> hunspell = engine->spelling.Suggest(pair.wrong);
      plain.Add(hunspell, pair.right);
      ours.Add(suggester.Rank(pair.wrong, hunspell, SpellChecker::kSuggestionCount), pair.right);
    }
  }
  long n = static_cast<long>(pairs.size());
  printf("Suggestions for %ld misspellings (%s)\n", n, kMisspellings);
  printf("  flagged                     %6.2f %%  (%d)\n", Percent(flagged, n), flagged);
  printf("  Hunspell's order: first     %6.2f %%   in first five %6.2f %%\n", Percent(plain.first, n),
         Percent(plain.inFive, n));
  printf("  ours:             first     %6.2f %%   in first five %6.2f %%\n", Percent(ours.first, n),
         Percent(ours.inFive, n));
  fflush(stdout);
  state.counters["flagged%"] = Percent(flagged, n);
  state.counters["plain_first%"] = Percent(plain.first, n);
  state.counters["plain_five%"] = Percent(plain.inFive, n);
  state.counters["ours_first%"] = Percent(ours.first, n);
  state.counters["ours_five%"] = Percent(ours.inFive, n);
}
BENCHMARK(BM_SuggestionQuality)->Iterations(1)->Unit(benchmark::kSecond);

// ---- Verse ---------------------------------------------------------------------

void PrintVerseFlags() {
  Engine* engine = LoadedEngine();
  std::vector<std::string> lines = ReadColumn(kHandScannedLines, 1);
  std::vector<std::string> ternary = ReadColumn(kTernaryLines, 0);
  lines.insert(lines.end(), ternary.begin(), ternary.end());
  if (engine == nullptr || lines.empty()) {
    printf("verse flags not measured: need %s, %s and %s\n", kDictionary, kHandScannedLines, kTernaryLines);
    return;
  }
  SpellChecker checker(engine->dictionary, engine->frequencies, engine->spelling, engine->userWords);
  long words = 0, plain = 0, ours = 0;
  for (const std::string& line : lines) {
    for (const SpellChecker::Token& token : SpellChecker::Tokenize(line)) {
      std::string word = SpellChecker::Normalized(line.substr(static_cast<size_t>(token.start),
                                                              static_cast<size_t>(token.end - token.start)));
      size_t start = word.find_first_not_of('\'');
      if (start == std::string::npos) continue;
      ++words;
      // Hunspell alone, on the word without the apostrophes around it.
      plain += !engine->spelling.Spell(word.substr(start, word.find_last_not_of('\'') + 1 - start));
    }
    ours += static_cast<long>(checker.CheckLine(line).size());
  }
  printf("Verse words flagged (%zu lines, %ld words)\n", lines.size(), words);
  printf("  Hunspell alone  %5.2f %%  (%ld)\n", Percent(plain, words), plain);
  printf("  ours            %5.2f %%  (%ld)\n", Percent(ours, words), ours);
  fflush(stdout);
}

// ---- Speed ---------------------------------------------------------------------

// Lines of a lyric of our own, with elisions, vocables and one misspelling;
// each copy gets a different familiar word at its end so that the lyric
// has as many distinct words as a long one does.
const char* const kVerse[] = {
    "I've been runnin' down the highway, baby",
    "Lookin' for the love I left behind",
    "Ooh, la la, the radio is playin'",
    "Every song reminds me that you're mine",
    "O'er the hills and far away we wander'd",
    "'Cause the night was young and so were we",
    "Whoa, yeah, I recieve your letters daily",
    "Sing it one more time for you and me",
};

std::vector<std::string> MakeLyric(Engine& engine) {
  std::vector<std::string> lyric;
  const int verseLines = static_cast<int>(sizeof kVerse / sizeof kVerse[0]);
  int entry = 0;
  for (int i = 0; i < kLyricLines; ++i) {
    std::string word;
    while (word.empty() || !engine.frequencies.IsFamiliar(word.c_str())) {
      word = engine.dictionary.words[(entry += 37) % engine.dictionary.words.count]->GetNameText();
      if (word.find('(') != std::string::npos) word.clear();
    }
    lyric.push_back(std::string(kVerse[i % verseLines]) + " " + word);
  }
  return lyric;
}

const std::vector<std::string>& Lyric() {
  static const std::vector<std::string> lyric = MakeLyric(*LoadedEngine());
  return lyric;
}

void BM_CountLyricSyllables(benchmark::State& state) {
  Engine* engine = LoadedEngine();
  if (engine == nullptr) {
    state.SkipWithError("dictionary, frequencies or en_US Hunspell dictionary missing");
    return;
  }
  for (auto _ : state) {
    for (const std::string& line : Lyric()) {
      int total = 0;
      engine->dictionary.GetSyllableDivisionsInLine(line.c_str(), nullptr, total, 0);
      benchmark::DoNotOptimize(total);
    }
  }
  state.SetItemsProcessed(state.iterations() * kLyricLines);
}
BENCHMARK(BM_CountLyricSyllables)->Unit(benchmark::kMillisecond);

void BM_CheckLyricCold(benchmark::State& state) {
  Engine* engine = LoadedEngine();
  if (engine == nullptr) {
    state.SkipWithError("dictionary, frequencies or en_US Hunspell dictionary missing");
    return;
  }
  const std::vector<std::string>& lyric = Lyric();
  size_t flags = 0;
  for (auto _ : state) {
    SpellChecker checker(engine->dictionary, engine->frequencies, engine->spelling, engine->userWords);
    for (const std::string& line : lyric) flags += checker.CheckLine(line).size();
  }
  benchmark::DoNotOptimize(flags);
  state.SetItemsProcessed(state.iterations() * kLyricLines);
}
BENCHMARK(BM_CheckLyricCold)->Unit(benchmark::kMillisecond);

void BM_CountOneLine(benchmark::State& state) {
  Engine* engine = LoadedEngine();
  if (engine == nullptr) {
    state.SkipWithError("dictionary, frequencies or en_US Hunspell dictionary missing");
    return;
  }
  const std::string& line = Lyric()[kLyricLines / 2];
  for (auto _ : state) {
    int total = 0;
    engine->dictionary.GetSyllableDivisionsInLine(line.c_str(), nullptr, total, 0);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_CountOneLine)->Unit(benchmark::kMicrosecond);

// After an edit of a checked lyric: the line's words were judged before.
void BM_RecheckOneLine(benchmark::State& state) {
  Engine* engine = LoadedEngine();
  if (engine == nullptr) {
    state.SkipWithError("dictionary, frequencies or en_US Hunspell dictionary missing");
    return;
  }
  SpellChecker checker(engine->dictionary, engine->frequencies, engine->spelling, engine->userWords);
  for (const std::string& line : Lyric()) checker.CheckLine(line);
  const std::string& line = Lyric()[kLyricLines / 2];
  for (auto _ : state) benchmark::DoNotOptimize(checker.CheckLine(line));
}
BENCHMARK(BM_RecheckOneLine)->Unit(benchmark::kMicrosecond);

// The worst keystroke: every word of the line judged anew.
void BM_CheckOneLineCold(benchmark::State& state) {
  Engine* engine = LoadedEngine();
  if (engine == nullptr) {
    state.SkipWithError("dictionary, frequencies or en_US Hunspell dictionary missing");
    return;
  }
  SpellChecker checker(engine->dictionary, engine->frequencies, engine->spelling, engine->userWords);
  const std::string& line = Lyric()[kLyricLines / 2];
  for (auto _ : state) {
    checker.ClearIgnored();   // forgets the verdicts too
    benchmark::DoNotOptimize(checker.CheckLine(line));
  }
}
BENCHMARK(BM_CheckOneLineCold)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PrintVerseFlags();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

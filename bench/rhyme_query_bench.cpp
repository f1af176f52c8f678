// Rhyme queries on the real dictionary: GetRhymes plus the listing for a few
// words, against a baseline pass over every entry that only reads its rhyme
// tail length (the least a full scan can do). Run from the repository root.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "rhyme/RhymeDictionary.h"
#include "rhyme/WordFrequencies.h"

namespace {

// Loads the dictionary on the first call and keeps it in a static for the rest of the process, so
// the benchmarks here share one copy that is not freed. Callers fetch it before their timing loop,
// which keeps the load out of the measured time. On null the state is already marked as skipped,
// but SkipWithError does not leave the function, so the caller must return itself.
RhymeDictionary* Dictionary(benchmark::State& state) {
  static RhymeDictionary* dict = nullptr;
  if (dict == nullptr && access("data/cmudict.0.7a", R_OK) == 0) dict = new RhymeDictionary("data/cmudict.0.7a");
  if (dict == nullptr) state.SkipWithError("data/cmudict.0.7a missing: run from the repository root");
  return dict;
}

// Baseline: touch every entry's tail length, as any full scan must.
void BM_ScanTailLengths(benchmark::State& state) {
  RhymeDictionary* dict = Dictionary(state);
  if (dict == nullptr) return;
  for (auto _ : state) {
    int same = 0;
    for (int i = 0; i < dict->words.count; ++i) {
      Word* w = dict->words.items[i];
      // The comparison adds 0 or 1: an entry with 5 symbols and accentInd 2 has a tail of 3 and
      // counts.
      same += (w->numSymbols - w->accentInd) == 3;
    }
    // Without this use of the sum the compiler could drop the whole scan as dead code.
    benchmark::DoNotOptimize(same);
  }
}
BENCHMARK(BM_ScanTailLengths)->Unit(benchmark::kMicrosecond);

// Times the full path for one word: lookup, rhyme search, formatting, and also the strlen and free
// of the text.
void RhymeQuery(benchmark::State& state, const char* name) {
  RhymeDictionary* dict = Dictionary(state);
  if (dict == nullptr) return;
  size_t bytes = 0;
  for (auto _ : state) {
    Word* word = dict->GetWord(name);
    // A new list in each pass, so no rhymes carry over from the pass before.
    List<Word*> rhymes;
    dict->GetRhymes(word, rhymes);
    char* listing = dict->GetFormattedRhymesListing(rhymes);
    bytes = strlen(listing);
    // The listing belongs to the caller and is released with free, not delete; doing it in each
    // pass keeps memory from growing with the iteration count.
    free(listing);
  }
  // Holds the length from the last pass, not a sum over the passes.
  state.counters["listing_bytes"] = static_cast<double>(bytes);
}

void BM_RhymeQuery_love(benchmark::State& state) { RhymeQuery(state, "love"); }
void BM_RhymeQuery_orange(benchmark::State& state) { RhymeQuery(state, "orange"); }
void BM_RhymeQuery_time(benchmark::State& state) { RhymeQuery(state, "time"); }
void BM_RhymeQuery_fire(benchmark::State& state) { RhymeQuery(state, "fire"); }
void BM_RhymeQuery_remember(benchmark::State& state) { RhymeQuery(state, "remember"); }
void BM_RhymeQuery_day(benchmark::State& state) { RhymeQuery(state, "day"); }
BENCHMARK(BM_RhymeQuery_love)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RhymeQuery_orange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RhymeQuery_time)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RhymeQuery_fire)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RhymeQuery_remember)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RhymeQuery_day)->Unit(benchmark::kMicrosecond);

// The pane text with familiar words first and near rhymes: beside each
// word's RhymeQuery above, in the same run.
void PaneQueryBoth(benchmark::State& state, const char* name) {
  RhymeDictionary* dict = Dictionary(state);
  if (dict == nullptr) return;
  // Loaded once and kept even if the read failed, so later words find the same object and are
  // skipped by the WasFileRead test without trying the file again.
  static WordFrequencies* frequencies = nullptr;
  if (frequencies == nullptr) frequencies = new WordFrequencies("data/word-frequencies.tsv");
  if (!frequencies->WasFileRead()) {
    state.SkipWithError("data/word-frequencies.tsv missing: run tools/setup.sh");
    return;
  }
  RhymePaneOptions both;
  both.frequencies = frequencies;
  both.commonWordsFirst = true;
  both.nearRhymes = true;
  std::string marks;
  size_t bytes = 0;
  for (auto _ : state) {
    // The word goes in as text, so there is no separate GetWord step as in RhymeQuery.
    char* text = dict->GetRhymesPaneText(name, nullptr, both, &marks);
    bytes = strlen(text);
    free(text);
  }
  state.counters["listing_bytes"] = static_cast<double>(bytes);
}

void BM_PaneQueryBoth_love(benchmark::State& state) { PaneQueryBoth(state, "love"); }
void BM_PaneQueryBoth_orange(benchmark::State& state) { PaneQueryBoth(state, "orange"); }
void BM_PaneQueryBoth_time(benchmark::State& state) { PaneQueryBoth(state, "time"); }
void BM_PaneQueryBoth_fire(benchmark::State& state) { PaneQueryBoth(state, "fire"); }
void BM_PaneQueryBoth_remember(benchmark::State& state) { PaneQueryBoth(state, "remember"); }
void BM_PaneQueryBoth_day(benchmark::State& state) { PaneQueryBoth(state, "day"); }
BENCHMARK(BM_PaneQueryBoth_love)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaneQueryBoth_orange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaneQueryBoth_time)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaneQueryBoth_fire)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaneQueryBoth_remember)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaneQueryBoth_day)->Unit(benchmark::kMicrosecond);

void BM_GetWord(benchmark::State& state) {
  RhymeDictionary* dict = Dictionary(state);
  if (dict == nullptr) return;
  const char* names[] = {"love", "Orange", "alice's", "zyzzyva", "notaword", "remember", "a", "the"};
  for (auto _ : state) {
    for (const char* name : names) benchmark::DoNotOptimize(dict->GetWord(name));
  }
  // The 8 is the length of names and must change with it, or the items per second will be wrong:
  // 1000 iterations report 8000 lookups.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 8);
}
BENCHMARK(BM_GetWord);

}  // namespace

BENCHMARK_MAIN();

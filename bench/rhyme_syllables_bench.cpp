// Line syllable counting over lyric lines with the real dictionary, against a
// baseline that only cuts the same lines into letter-only words. Run from the
// repository root.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "rhyme/RhymeDictionary.h"

namespace {

// Traditional and nursery verses, plus a few lines of the kind people type.
const char* const kLines[] = {
    "Twinkle, twinkle, little star,",
    "How I wonder what you are!",
    "Up above the world so high,",
    "Like a diamond in the sky.",
    "Mary had a little lamb, its fleece was white as snow;",
    "And everywhere that Mary went, the lamb was sure to go.",
    "Row, row, row your boat, gently down the stream,",
    "Merrily, merrily, merrily, merrily, life is but a dream.",
    "Hey diddle diddle, the cat and the fiddle,",
    "The cow jumped over the moon;",
    "Oh my darling, oh my darling, oh my darling Clementine,",
    "Thou art lost and gone forever, dreadful sorry, Clementine.",
    "Should auld acquaintance be forgot, and never brought to mind?",
    "We'll take a cup o' kindness yet, for auld lang syne.",
    "I've been working on the railroad, all the live-long day",
    "Home, home on the range, where the deer and the antelope play",
    "",
    "She'll be coming round the mountain when she comes (yee-haw!)",
    "Supercalifragilisticexpialidocious, even though the sound of it is something quite atrocious",
    "My keyboard's broken & my coffee's cold -- nothing rhymes with orange",
};

RhymeDictionary* Dictionary(benchmark::State& state) {
  static RhymeDictionary* dict = nullptr;
  if (dict == nullptr && access("data/cmudict.0.7a", R_OK) == 0) dict = new RhymeDictionary("data/cmudict.0.7a");
  if (dict == nullptr) state.SkipWithError("data/cmudict.0.7a missing: run from the repository root");
  return dict;
}

const size_t kLineCount = sizeof kLines / sizeof kLines[0];

// Baseline: split each line at the separators and keep each token's letters.
void BM_SplitLinesOnly(benchmark::State& state) {
  bool separator[256] = {};
  for (const char* p = " ,;\t?!&.-\"()"; *p != '\0'; ++p) separator[static_cast<unsigned char>(*p)] = true;
  for (auto _ : state) {
    for (const char* line : kLines) {
      char word[256];
      int words = 0;
      size_t n = 0;
      for (const char* p = line;; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == 0 || separator[c]) {
          if (n > 0) ++words;
          n = 0;
          if (c == 0) break;
        } else if (((c | 32) >= 'a' && (c | 32) <= 'z') && n < 255) {
          word[n++] = static_cast<char>(c);
        }
      }
      benchmark::DoNotOptimize(words);
      benchmark::DoNotOptimize(word);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kLineCount));
}
BENCHMARK(BM_SplitLinesOnly);

// The syllable column's call: a copy of each line, 1024 positions.
void BM_SyllablesInLine(benchmark::State& state) {
  RhymeDictionary* dict = Dictionary(state);
  if (dict == nullptr) return;
  char copy[512];
  int positions[RhymeDictionary::kLinePositions];
  for (auto _ : state) {
    for (const char* line : kLines) {
      strcpy(copy, line);
      int total = 0;
      dict->GetSyllableDivisionsInLine(copy, positions, total);
      benchmark::DoNotOptimize(total);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kLineCount));
}
BENCHMARK(BM_SyllablesInLine);

}  // namespace

BENCHMARK_MAIN();

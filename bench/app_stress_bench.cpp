// One keystroke in the parody of a 2,000-line document, with the stress
// marks on against off in the same run: the edit, the rebuild of the column
// and of the marks, and the redraw. Run it under an X server (xvfb-run) from
// the repository root, where the dictionary is.
#include <benchmark/benchmark.h>

#include "app_bench_support.h"

namespace {

// Arguments: lines, and 1 for Stress on. Each iteration is two keystrokes:
// a letter typed in the middle of the parody's first line, then Backspace.
void BM_KeystrokeInTheParody(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  appbench::BuildOnce();
  showStress = state.range(1) != 0;
  appbench::LoadLyrics(appbench::Lyrics(lines, false), appbench::Lyrics(lines, true));
  Fl::flush();
  for (auto _ : state) {
    parodyTextBuf->insert(10, "x");
    Fl::flush();
    parodyTextBuf->remove(10, 11);
    Fl::flush();
  }
  if (showStress && parodyStyleBuf->length() != parodyTextBuf->length()) state.SkipWithError("styles out of step");
  showStress = false;
  UpdateSyllableDisplay();
  state.SetItemsProcessed(state.iterations() * 2);
  state.counters["stress"] = static_cast<double>(state.range(1));
}

BENCHMARK(BM_KeystrokeInTheParody)
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

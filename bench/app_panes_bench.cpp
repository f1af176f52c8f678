// A Get press in each of the rhyme panes' modes, with the repaint, read
// against the same press in Rhymes (the baseline) in the same run. The word
// is the parody's "happy" beside an original line ending in "bad", so the
// Synonyms listing carries its rhyme marks too. What a mode reads once (the
// thesaurus, the sound-alike table) is read by a press before the timing.
// Run it under an X server from the repository root, where the dictionary is:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/app_panes_bench
#include <benchmark/benchmark.h>

#include "app_bench_support.h"

namespace {

void BM_GetInMode(benchmark::State& state) {
  appbench::BuildOnce();
  appbench::LoadLyrics("my heart was feeling bad\n", "happy was my heart\n");
  const PaneModeRow& mode = PaneModes()[static_cast<size_t>(state.range(0))];
  state.SetLabel(mode.setting);
  // As a start with this mode in the settings; choosing it from the menu
  // would write the settings file.
  topPaneMode = mode.mode;
  parodyTextBuf->select(0, 5);
  GetRhymes(rhymesTopTextBuf);
  appbench::Repaint();
  for (auto _ : state) {
    if (GetRhymes(rhymesTopTextBuf) != 0) state.SkipWithError("no listing");
    appbench::Repaint();
  }
  topPaneMode = PaneMode::kRhymes;
}
BENCHMARK(BM_GetInMode)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

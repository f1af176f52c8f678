// A keystroke in the parody with Spelling on against off, in the same run:
// the letter typed and the Backspace that takes it back, each with the
// column, the underlines of the edited line and the repaint. Documents of
// 2,000 and 100,000 lines; the edit is in the top line, shown, and the work
// left for idle time is not run between keys, as when the user types on.
// The "cold" rows forget every verdict before each key (outside the timing),
// so the edited line's words are all judged anew, Hunspell's lookups
// included: the worst a key can cost. Each "on" row reports its time per key
// against the "off" row of the same document before it (counter vs_off).
// Run it under an X server from the repository root, where the dictionary
// is:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/app_spelling_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

#include "app_bench_support.h"
#include "rhyme/SpellChecker.h"

namespace {

using appbench::Repaint;
using appbench::SendKey;

enum Mode { kOff, kOn, kOnCold };

// Seconds per iteration of the off rows, by document length.
std::map<int, double>& OffTimes() {
  static std::map<int, double> times;
  return times;
}

// Arguments: lines of each text, and the mode.
void BM_KeystrokeWithSpelling(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const Mode mode = static_cast<Mode>(state.range(1));
  appbench::BuildOnce();
  if (!DictionaryAvailable()) {
    state.SkipWithError("no dictionary: run from the repository root after tools/setup.sh");
    return;
  }
  showSpelling = mode != kOff;
  if (showSpelling && !Speller().IsReady()) {
    state.SkipWithError(("no spelling dictionary: " + Speller().Problem()).c_str());
    return;
  }
  appbench::LoadLyrics(appbench::Lyrics(lines, false), appbench::Lyrics(lines, true));
  Fl::focus(ParodyLyricsEditor);
  ParodyLyricsEditor->insert_position(10);
  ParodyLyricsEditor->show_insert_position();
  for (int i = 0; i < 5; ++i) Fl::wait(0.01);
  Repaint();

  auto key = [](int code, const char* text) {
    SendKey(code, text);
    Repaint();
  };
  for (int i = 0; i < 2; ++i) {   // glyph and font caches warm
    key('x', "x");
    key(FL_BackSpace, "\b");
  }
  double seconds = 0;
  for (auto _ : state) {
    if (mode == kOnCold) {
      state.PauseTiming();
      Speller().ClearIgnored();
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    key('x', "x");
    key(FL_BackSpace, "\b");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  if (showSpelling && parodyStyleBuf->length() != parodyTextBuf->length()) state.SkipWithError("styles out of step");
  const double perIteration = seconds / static_cast<double>(state.iterations());
  if (mode == kOff) {
    OffTimes()[lines] = perIteration;
  } else if (OffTimes().count(lines) != 0) {
    state.counters["vs_off"] = perIteration / OffTimes()[lines];
  }
  state.SetLabel(std::to_string(lines) + " lines, Spelling " +
                 (mode == kOff ? "off" : mode == kOn ? "on" : "on, every word judged anew"));
  showSpelling = false;
  appbench::LoadLyrics("", "");
}

BENCHMARK(BM_KeystrokeWithSpelling)
    ->ArgNames({"lines", "mode"})
    ->Args({2000, kOff})
    ->Args({2000, kOn})
    ->Args({2000, kOnCold})
    ->Args({100000, kOff})
    ->Args({100000, kOn})
    ->Args({100000, kOnCold})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

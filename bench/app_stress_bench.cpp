// One keystroke in the parody of a 2,000-line document, with the stress
// marks on against off in the same run: the edit, the rebuild of the column
// and of the marks, and the redraw. Run it under an X server (xvfb-run) from
// the repository root, where the dictionary is.
#include <benchmark/benchmark.h>

#include <string>

#include "app/gui.h"

namespace {

const char* const kLines[] = {
    "Yesterday I wandered down the river to the sea",
    "and the morning light was singing softly back to me",
    "every little window on the hillside burning gold",
    "all the stories that my grandmother had ever told",
    "",
    "Oh the trains go rolling through the valley in the rain",
    "and I count the hours till I see your face again",
    "don't you worry, darling, I'll be coming home tonight",
    "with a pocket full of stardust and a heart that's light",
};

std::string Lyrics(int lines, int shift) {
  std::string text;
  const int n = sizeof(kLines) / sizeof(kLines[0]);
  for (int i = 0; i < lines; i++) {
    text += kLines[(i + shift) % n];
    text += '\n';
  }
  return text;
}

void BuildOnce() {
  static bool built = false;
  if (built) return;
  built = true;
  CreateTextBuffers();
  make_main_window();
  MainAppWindow->show();
  Fl::wait(0.1);
}

// Arguments: lines, and 1 for Stress on. Each iteration is two keystrokes:
// a letter typed in the middle of the parody's first line, then Backspace.
void BM_KeystrokeInTheParody(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  BuildOnce();
  LoadingFile = true;
  originalTextBuf->text(Lyrics(lines, 0).c_str());
  parodyTextBuf->text(Lyrics(lines, 3).c_str());
  LoadingFile = false;
  showStress = state.range(1) != 0;
  UpdateSyllableDisplay();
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

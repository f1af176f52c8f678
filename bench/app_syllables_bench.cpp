// Rebuilding the syllable column, which happens on every keystroke: a song of
// 60 lines and a long text of 2,000 lines, both texts filled. Run it under an
// X server (xvfb-run) from the repository root, where the dictionary is.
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

std::string Lyrics(int lines, bool parody) {
  std::string text;
  const int n = sizeof(kLines) / sizeof(kLines[0]);
  for (int i = 0; i < lines; i++) {
    text += kLines[(i + (parody ? 3 : 0)) % n];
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

void Fill(int lines) {
  BuildOnce();
  LoadingFile = true;  // one rebuild per iteration, not one per text change
  originalTextBuf->text(Lyrics(lines, false).c_str());
  parodyTextBuf->text(Lyrics(lines, true).c_str());
  LoadingFile = false;
}

void BM_UpdateSyllableDisplay(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  Fill(lines);
  for (auto _ : state) {
    UpdateSyllableDisplay();
  }
  if (syllableTextBuf->length() != lines * 6) state.SkipWithError("wrong number of rows");
  state.counters["lines"] = lines;
}

BENCHMARK(BM_UpdateSyllableDisplay)->Arg(60)->Arg(2000)->Unit(benchmark::kMillisecond);

// A keystroke as the user makes it: an insertion into the parody, whose
// modify callback rebuilds the column, and the deletion that undoes it.
void BM_TypingIntoTheParody(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  Fill(lines);
  for (auto _ : state) {
    parodyTextBuf->insert(0, "x");
    parodyTextBuf->remove(0, 1);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

BENCHMARK(BM_TypingIntoTheParody)->Arg(60)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

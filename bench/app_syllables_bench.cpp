// Rebuilding the syllable column, which happens on every keystroke: a song of
// 60 lines and a long text of 2,000 lines, both texts filled, with the rhyme
// scheme off (the baseline) and on; on, also a 2,000-line text without blank
// lines, one stanza. Run it under an X server (xvfb-run) from the repository
// root, where the dictionary is.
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

// What the second benchmark argument asks for.
enum Scheme { kSchemeOff = 0, kSchemeOn = 1, kSchemeOnOneStanza = 2 };

std::string Lyrics(int lines, bool parody, bool stanzas) {
  std::string text;
  const int n = sizeof(kLines) / sizeof(kLines[0]);
  for (int i = 0, k = 0; i < lines; k++) {
    const char* line = kLines[(k + (parody ? 3 : 0)) % n];
    if (!stanzas && line[0] == '\0') continue;
    text += line;
    text += '\n';
    i++;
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

void Fill(benchmark::State& state) {
  BuildOnce();
  const int lines = static_cast<int>(state.range(0));
  const Scheme scheme = static_cast<Scheme>(state.range(1));
  LoadingFile = true;  // one rebuild per iteration, not one per text change
  originalTextBuf->text(Lyrics(lines, false, scheme != kSchemeOnOneStanza).c_str());
  parodyTextBuf->text(Lyrics(lines, true, scheme != kSchemeOnOneStanza).c_str());
  LoadingFile = false;
  showRhymeScheme = scheme != kSchemeOff;
  state.counters["lines"] = lines;
}

void BM_UpdateSyllableDisplay(benchmark::State& state) {
  Fill(state);
  for (auto _ : state) {
    UpdateSyllableDisplay();
  }
  const int rowLength = showRhymeScheme ? 12 : 6;
  if (syllableTextBuf->length() != state.range(0) * rowLength) state.SkipWithError("wrong number of rows");
}

// Arguments: lines, and the rhyme scheme off, on, or on over one long stanza.
BENCHMARK(BM_UpdateSyllableDisplay)
    ->Args({60, kSchemeOff})->Args({2000, kSchemeOff})
    ->Args({60, kSchemeOn})->Args({2000, kSchemeOn})->Args({2000, kSchemeOnOneStanza})
    ->Unit(benchmark::kMillisecond);

// A keystroke as the user makes it: an insertion into the parody, whose
// modify callback rebuilds the column, and the deletion that undoes it.
void BM_TypingIntoTheParody(benchmark::State& state) {
  Fill(state);
  for (auto _ : state) {
    parodyTextBuf->insert(0, "x");
    parodyTextBuf->remove(0, 1);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

BENCHMARK(BM_TypingIntoTheParody)
    ->Args({60, kSchemeOff})->Args({2000, kSchemeOff})
    ->Args({60, kSchemeOn})->Args({2000, kSchemeOn})->Args({2000, kSchemeOnOneStanza})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

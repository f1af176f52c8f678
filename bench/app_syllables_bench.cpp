// The syllable column as the user meets it. A rebuild of every row (a
// document read, a View toggle), and one keystroke in the parody of a song
// of 60 lines up to a document of 100,000: the key event through the
// toolkit's dispatch to the parody editor, the column's rows (and with the
// rhyme scheme and stress, the labels and marks) updated, and the window
// redrawn and drawn by the X server (Fl::flush, XSync). A keystroke should
// cost the same whatever the document's length. Run it under an X server
// from the repository root, where the dictionary is:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/app_syllables_bench
#include <benchmark/benchmark.h>

#include <FL/x.H>

#include <algorithm>
#include <chrono>
#include <string>

#include "app_bench_support.h"

namespace {

using appbench::Lyrics;
using appbench::Repaint;
using appbench::SendKey;

// What the second benchmark argument asks for.
enum Scheme { kSchemeOff = 0, kSchemeOn = 1, kSchemeOnOneStanza = 2 };

int RowLength() { return showRhymeScheme ? 12 : 6; }

bool Fill(benchmark::State& state, int lines, bool scheme, bool stanzas, bool stress) {
  appbench::BuildOnce();
  if (!DictionaryAvailable()) {
    state.SkipWithError("no dictionary: run from the repository root after tools/setup.sh");
    return false;
  }
  showRhymeScheme = scheme;
  showStress = stress;
  FitSyllableColumnWidth();
  appbench::LoadLyrics(Lyrics(lines, false, stanzas), Lyrics(lines, true, stanzas));
  state.counters["lines"] = lines;
  return true;
}

// Both texts have `lines` ended lines, so the column has a row for each.
bool RowsRight(benchmark::State& state, int lines) {
  if (syllableTextBuf->length() == lines * RowLength() &&
      syllableStyleBuf->length() == syllableTextBuf->length())
    return true;
  state.SkipWithError("wrong number of rows");
  return false;
}

void BM_UpdateSyllableDisplay(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const Scheme scheme = static_cast<Scheme>(state.range(1));
  if (!Fill(state, lines, scheme != kSchemeOff, scheme != kSchemeOnOneStanza, false)) return;
  for (auto _ : state) {
    UpdateSyllableDisplay();
  }
  RowsRight(state, lines);
}

// Arguments: lines, and the rhyme scheme off, on, or on over one long stanza.
BENCHMARK(BM_UpdateSyllableDisplay)
    ->Args({60, kSchemeOff})->Args({2000, kSchemeOff})
    ->Args({60, kSchemeOn})->Args({2000, kSchemeOn})->Args({2000, kSchemeOnOneStanza})
    ->Unit(benchmark::kMillisecond);

// What the keystroke benchmark's second argument asks for: a letter with
// the View toggles at their first-start settings, a letter with Rhyme
// Scheme and Stress on, or Enter (which moves every parody line below it).
enum Keystroke { kLetter = 0, kLetterLabelsAndStress = 1, kEnter = 2 };

// One iteration is one keystroke: the key, then Backspace to take it back,
// then the key again, and so on, typed in the middle of the parody with the
// editor scrolled there. The slowest keystroke is reported too.
void BM_KeystrokeInTheParody(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const Keystroke kind = static_cast<Keystroke>(state.range(1));
  const bool rich = kind == kLetterLabelsAndStress;
  if (!Fill(state, lines, rich, true, rich)) return;
  const std::string parody = Lyrics(lines, true);
  const int middle = parodyTextBuf->skip_lines(0, lines / 2) + 10;
  Fl::focus(ParodyLyricsEditor);
  ParodyLyricsEditor->insert_position(middle);
  ParodyLyricsEditor->show_insert_position();
  for (int i = 0; i < 5; ++i) Fl::wait(0.01);
  Repaint();
  const int key = kind == kEnter ? FL_Enter : 'x';
  const char* text = kind == kEnter ? "\r" : "x";
  bool typed = false;
  auto keystroke = [&] {
    if (typed) {
      SendKey(FL_BackSpace, "\b");
    } else {
      SendKey(key, text);
    }
    typed = !typed;
    Repaint();
  };
  for (int i = 0; i < 20; ++i) keystroke();   // glyph and font caches warm

  double slowest = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    keystroke();
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - start).count());
  }
  if (typed) keystroke();
  state.counters["slowest_ms"] = slowest;
  state.SetLabel("per iteration: one keystroke");

  char* now = parodyTextBuf->text();
  const bool textRight = parody == now;
  free(now);
  if (!textRight) {
    state.SkipWithError("the keystrokes did not edit the parody as expected");
  } else if (RowsRight(state, lines)) {
    char* rows = syllableTextBuf->text();
    const std::string incremental = rows;
    free(rows);
    UpdateSyllableDisplay();
    rows = syllableTextBuf->text();
    if (incremental != rows) state.SkipWithError("the column differs from a rebuild");
    free(rows);
  }
  showRhymeScheme = showStress = false;
  FitSyllableColumnWidth();
}

// Arguments: lines, and the keystroke (letter; letter with Rhyme Scheme and
// Stress on; Enter). Wall time is key to repaint; CPU time the program's.
BENCHMARK(BM_KeystrokeInTheParody)
    ->ArgNames({"lines", "key"})
    ->Args({60, kLetter})->Args({2000, kLetter})->Args({20000, kLetter})->Args({100000, kLetter})
    ->Args({60, kLetterLabelsAndStress})->Args({100000, kLetterLabelsAndStress})
    ->Args({60, kEnter})->Args({100000, kEnter})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

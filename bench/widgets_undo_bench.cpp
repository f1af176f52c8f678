// Undo and redo in a 100,000-line text against the edit they take back: our
// editor shows the text with its undo history attached, and each iteration
// makes two buffer changes of the same size, redrawn:
// - BM_Edit: the edit and its reverse (insert, then remove the same text);
// - BM_UndoRedo: undo of that insert and redo of it.
// Argument: 0 one typed character, 1 a pasted line, 2 a pasted 1,000 lines.
// Needs an X display: xvfb-run -a -s "-screen 0 1600x1200x24" <this program>
//   --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/x.H>

#include <string>

#include "widgets/Fl_Text_Editor_2.h"
#include "widgets/TextUndoHistory.h"

namespace {

const int kLines = 100000;

std::string lyrics(int lines) {
  static const char* const verses[] = {
      "Twinkle, twinkle, little star,", "How I wonder what you are!", "Up above the world so high,",
      "Like a diamond in the sky."};
  std::string s;
  for (int i = 0; i < lines; ++i) {
    s += verses[i % 4];
    s += '\n';
  }
  return s;
}

std::string insertedText(int kind) {
  switch (kind) {
    case 0: return "x";
    case 1: return lyrics(1);
    default: return lyrics(1000);
  }
}

void redraw() {
  Fl::flush();
  XSync(fl_display, False);
}

// The text shown in our editor in a window, the history attached, the insert
// position in the middle.
struct Scene {
  Fl_Text_Buffer buffer;
  Fl_Double_Window window{0, 0, 700, 600, "bench"};
  Fl_Text_Editor_2* editor;
  TextUndoHistory history{&buffer};
  int middle = 0;

  Scene() {
    if (!fl_display) fl_open_display();
    editor = new Fl_Text_Editor_2(10, 10, 680, 580);
    window.end();
    editor->textfont(FL_COURIER);
    buffer.text(lyrics(kLines).c_str());
    history.clear();
    editor->buffer(&buffer);
    editor->undoHistory(&history);
    window.show();
    middle = buffer.skip_lines(0, kLines / 2) + 8;
    editor->insert_position(middle);
    editor->show_insert_position();
    for (int i = 0; i < 20; ++i) Fl::wait(0.01);
    redraw();
  }
  ~Scene() { editor->undoHistory(nullptr); }
};

void BM_Edit(benchmark::State& state) {
  Scene scene;
  const std::string text = insertedText(static_cast<int>(state.range(0)));
  const int end = scene.middle + static_cast<int>(text.size());
  for (auto _ : state) {
    scene.buffer.insert(scene.middle, text.c_str());
    scene.history.closeStep();
    redraw();
    scene.buffer.remove(scene.middle, end);
    scene.history.closeStep();
    redraw();
  }
  state.SetLabel("insert + remove");
}

void BM_UndoRedo(benchmark::State& state) {
  Scene scene;
  const std::string text = insertedText(static_cast<int>(state.range(0)));
  scene.buffer.insert(scene.middle, text.c_str());
  redraw();
  int cursor = 0;
  for (auto _ : state) {
    scene.history.undo(&cursor);
    redraw();
    scene.history.redo(&cursor);
    redraw();
  }
  if (scene.buffer.length() != static_cast<int>(lyrics(kLines).size() + text.size())) {
    state.SkipWithError("undo and redo did not restore the text");
  }
  state.SetLabel("undo + redo");
}

}  // namespace

BENCHMARK(BM_Edit)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedo)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

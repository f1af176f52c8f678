// One keystroke in a long lyrics text (10,000 or 100,000 lines): the key event goes through the
// toolkit's dispatch to the focused editor, the text changes, and the window
// is redrawn (Fl::flush, then XSync so the X server has drawn it too). Our
// editor and the toolkit's Fl_Text_Editor run side by side on the same text.
// Needs an X display: xvfb-run -a -s "-screen 0 1600x1200x24" <this program>
//   --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>
#include <FL/x.H>

#include <cstring>
#include <string>

#include "widgets/Fl_Text_Editor_2.h"

namespace {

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

void sendKey(Fl_Window* window, int key, const char* text) {
  static char buf[8];
  std::strcpy(buf, text);
  Fl::e_keysym = key;
  Fl::e_state = 0;
  Fl::e_text = buf;
  Fl::e_length = static_cast<int>(std::strlen(buf));
  Fl::handle(FL_KEYBOARD, window);
}

void redraw() {
  Fl::flush();
  XSync(fl_display, False);
}

// Types a letter (or, with argument 1, Enter, which splits a line and moves
// every line below) in the middle of the text and takes it back with
// BackSpace, so every iteration starts from the same text: two keystrokes.
template <class Editor>
void BM_Keystroke(benchmark::State& state) {
  if (!fl_display) fl_open_display();
  const int lines = static_cast<int>(state.range(1));
  const std::string lyricsText = lyrics(lines);
  Fl_Text_Buffer buffer;
  buffer.text(lyricsText.c_str());
  Fl_Double_Window window(0, 0, 700, 600, "bench");
  Editor* editor = new Editor(10, 10, 680, 580);
  window.end();
  editor->textfont(FL_COURIER);
  editor->buffer(&buffer);
  window.show();
  Fl::focus(editor);
  const int middle = buffer.skip_lines(0, lines / 2) + 8;
  editor->insert_position(middle);
  editor->show_insert_position();
  for (int i = 0; i < 20; ++i) Fl::wait(0.01);
  redraw();
  // Warm the font and glyph caches before timing.
  const bool enter = state.range(0) == 1;
  const int key = enter ? FL_Enter : 'x';
  const char* text = enter ? "\r" : "x";
  for (int i = 0; i < 50; ++i) {
    sendKey(&window, key, text);
    redraw();
    sendKey(&window, FL_BackSpace, "\b");
    redraw();
  }

  for (auto _ : state) {
    sendKey(&window, key, text);
    redraw();
    sendKey(&window, FL_BackSpace, "\b");
    redraw();
  }
  if (buffer.length() != static_cast<int>(lyricsText.size()) || editor->insert_position() != middle)
    state.SkipWithError("the keystrokes did not edit the text as expected");
  state.SetItemsProcessed(2 * state.iterations());
  state.SetLabel("per item: one keystroke");
  window.hide();
  Fl::flush();
  editor->buffer(static_cast<Fl_Text_Buffer*>(nullptr));
}

// Arguments: 1 for Enter, and the text's lines.
BENCHMARK_TEMPLATE(BM_Keystroke, Fl_Text_Editor_2)
    ->Name("keystroke/ours")
    ->ArgNames({"enter", "lines"})
    ->ArgsProduct({{0, 1}, {10000, 100000}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Keystroke, Fl_Text_Editor)
    ->Name("keystroke/toolkit")
    ->ArgNames({"enter", "lines"})
    ->ArgsProduct({{0, 1}, {10000, 100000}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

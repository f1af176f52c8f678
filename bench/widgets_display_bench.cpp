// Our text display against the toolkit's Fl_Text_Display, in the same run:
// typing one character into a 10,000-line text and redrawing, and scrolling
// a page. Then our display alone on one line of a megabyte against the same
// on a line of 60 characters: setting the text and drawing it, typing in
// the middle of the line, scrolling sideways along it and scrolling a text
// past it (the toolkit's display cannot draw such a line at all: X refuses
// the request). Run under Xvfb; on a shared machine interleave the runs so
// both sides see the same load:
//   xvfb-run -a widgets_display_bench --benchmark_repetitions=12
//     --benchmark_enable_random_interleaving=true
//     --benchmark_report_aggregates_only=true
// (one command line).

#include <benchmark/benchmark.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

#include <string>

#include "widgets/Fl_Text_Display_2.h"

namespace {

std::string tenThousandLines() {
  std::string s;
  for (int i = 1; i <= 10000; ++i)
    s += "verse " + std::to_string(i) + " and all the words that a parody line might hold\n";
  return s;
}

// A shown window holding one display of type D over a 10,000-line buffer,
// scrolled into the middle of the text.
template <class D>
struct Scene {
  Scene() {
    window = new Fl_Double_Window(40, 40, 640, 480);
    display = new D(10, 10, 620, 460, nullptr);
    window->end();
    buffer = new Fl_Text_Buffer();
    buffer->text(tenThousandLines().c_str());
    display->buffer(buffer);
    display->textfont(FL_COURIER);
    window->show();
    for (int i = 0; i < 10; ++i) Fl::wait(0.01);
    display->scroll(5000, 0);
    Fl::flush();
  }
  ~Scene() {
    delete window;
    delete buffer;
  }
  Fl_Double_Window* window;
  D* display;
  Fl_Text_Buffer* buffer;
};

template <class D>
void BM_TypeOneCharacterAndRedraw(benchmark::State& state) {
  Scene<D> scene;
  const int pos = scene.buffer->skip_lines(0, 5004) + 10;
  for (auto _ : state) {
    scene.buffer->insert(pos, "x");
    Fl::flush();
    state.PauseTiming();
    scene.buffer->remove(pos, pos + 1);
    Fl::flush();
    state.ResumeTiming();
  }
}

template <class D>
void BM_ScrollOnePage(benchmark::State& state) {
  Scene<D> scene;
  int top = 1;
  for (auto _ : state) {
    top += 20;
    if (top > 9900) top = 1;
    scene.display->scroll(top, 0);
    Fl::flush();
  }
}

// Words up to `bytes` long, on one line.
std::string oneLine(int bytes) {
  std::string line;
  for (int i = 0; static_cast<int>(line.size()) < bytes; ++i) line += "word" + std::to_string(i) + " ";
  line.resize(bytes);
  return line;
}

// A shown window holding our display, 300 pixels wide (narrower than a line
// of 60 characters), over `text`.
struct OneLineScene {
  explicit OneLineScene(const std::string& text) {
    window = new Fl_Double_Window(40, 40, 320, 480);
    display = new Fl_Text_Display_2(10, 10, 300, 460, nullptr);
    window->end();
    buffer = new Fl_Text_Buffer();
    display->buffer(buffer);
    display->textfont(FL_COURIER);
    buffer->text(text.c_str());
    window->show();
    for (int i = 0; i < 10; ++i) Fl::wait(0.01);
    Fl::flush();
  }
  ~OneLineScene() {
    delete window;
    delete buffer;
  }
  Fl_Double_Window* window;
  Fl_Text_Display_2* display;
  Fl_Text_Buffer* buffer;
};

// The line given as a document's text and drawn.
void BM_LineSetAndDrawn(benchmark::State& state) {
  const std::string line = oneLine(static_cast<int>(state.range(0))) + "\n";
  OneLineScene scene("");
  for (auto _ : state) {
    scene.buffer->text(line.c_str());
    Fl::flush();
    state.PauseTiming();
    scene.buffer->text("");
    Fl::flush();
    state.ResumeTiming();
  }
}

// One character typed in the middle of the line, which is in view there.
void BM_TypeInTheMiddleOfTheLine(benchmark::State& state) {
  OneLineScene scene(oneLine(static_cast<int>(state.range(0))) + "\n");
  const int middle = scene.buffer->utf8_align(scene.buffer->length() / 2);
  scene.display->insert_position(middle);
  scene.display->show_insert_position();
  Fl::flush();
  for (auto _ : state) {
    scene.buffer->insert(middle, "x");
    Fl::flush();
    state.PauseTiming();
    scene.buffer->remove(middle, middle + 1);
    Fl::flush();
    state.ResumeTiming();
  }
}

// The view moved sideways to 16 places spread along the line in turn.
void BM_ScrollAlongTheLine(benchmark::State& state) {
  OneLineScene scene(oneLine(static_cast<int>(state.range(0))) + "\n");
  scene.display->scroll(1, 1 << 30);
  Fl::flush();
  int widest = 0, y = 0;
  scene.display->position_to_xy(scene.buffer->length() - 1, &widest, &y);
  widest -= scene.display->x();
  int place = 0;
  for (auto _ : state) {
    place = (place + 7) % 16;
    scene.display->scroll(1, widest / 15 * place);
    Fl::flush();
  }
}

// A page down or up in 2,000 short lines with the line at line 1,000, so
// that it comes into view and leaves it.
void BM_ScrollPastTheLine(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 2000; ++i)
    text += (i == 1000 ? oneLine(static_cast<int>(state.range(0))) : "verse " + std::to_string(i)) + "\n";
  OneLineScene scene(text);
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 4;
    scene.display->scroll(960 + 20 * step, 0);
    Fl::flush();
  }
}

BENCHMARK_TEMPLATE(BM_TypeOneCharacterAndRedraw, Fl_Text_Display);
BENCHMARK_TEMPLATE(BM_TypeOneCharacterAndRedraw, Fl_Text_Display_2);
BENCHMARK_TEMPLATE(BM_ScrollOnePage, Fl_Text_Display);
BENCHMARK_TEMPLATE(BM_ScrollOnePage, Fl_Text_Display_2);
BENCHMARK(BM_LineSetAndDrawn)->Arg(60)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeInTheMiddleOfTheLine)->Arg(60)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollAlongTheLine)->Arg(60)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollPastTheLine)->Arg(60)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

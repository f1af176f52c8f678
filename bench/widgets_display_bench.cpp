// Our text display against the toolkit's Fl_Text_Display, in the same run:
// typing one character into a 10,000-line text and redrawing, and scrolling
// a page. Run under Xvfb; on a shared machine interleave the runs so both
// displays see the same load:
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

BENCHMARK_TEMPLATE(BM_TypeOneCharacterAndRedraw, Fl_Text_Display);
BENCHMARK_TEMPLATE(BM_TypeOneCharacterAndRedraw, Fl_Text_Display_2);
BENCHMARK_TEMPLATE(BM_ScrollOnePage, Fl_Text_Display);
BENCHMARK_TEMPLATE(BM_ScrollOnePage, Fl_Text_Display_2);

}  // namespace

BENCHMARK_MAIN();

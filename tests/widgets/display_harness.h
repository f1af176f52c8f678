#ifndef TAVLEN_TESTS_WIDGETS_DISPLAY_HARNESS_H
#define TAVLEN_TESTS_WIDGETS_DISPLAY_HARNESS_H

// Shared set-up for the text display tests: the toolkit's Fl_Text_Display
// and our Fl_Text_Display_2 side by side in one shown double-buffered
// window, with the same geometry and the same buffer, plus helpers that read
// back a widget's pixels. Events come from tests/support/EventSynth.h.

// gtest first: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <FL/fl_draw.H>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/EventSynth.h"
#include "tests/support/WindowPixels.h"
#include "widgets/Fl_Text_Display_2.h"

namespace display_test {

using namespace synth;

// Opens the protected state of either display under the same names, so one
// template serves both sides of a comparison.
template <class D>
struct Probe : D {
  Probe(int X, int Y, int W, int H) : D(X, Y, W, H, nullptr) {}
  using D::count_lines;
  using D::line_end;
  using D::line_start;
  using D::position_to_xy;
  using D::rewind_lines;
  using D::scroll_;
  using D::skip_lines;
  using D::xy_to_position;
  using D::CHARACTER_POS;
  using D::CURSOR_POS;

  int topLine() const { return this->mTopLineNum; }
  int horizOffset() const { return this->mHorizOffset; }
  int firstChar() const { return this->mFirstChar; }
  int lastChar() const { return this->mLastChar; }
  int bufferLines() const { return this->mNBufferLines; }
  int visibleLines() const { return this->mNVisibleLines; }
  int lineHeight() const { return this->mMaxsize; }
  int dragKind() const { return this->dragType; }
  int anchor() const { return this->dragPos; }
  int textX() const { return this->text_area.x; }
  int textY() const { return this->text_area.y; }
  int textW() const { return this->text_area.w; }
  int textH() const { return this->text_area.h; }
  Fl_Scrollbar* vbar() const { return this->mVScrollBar; }
  Fl_Scrollbar* hbar() const { return this->mHScrollBar; }
  std::vector<int> lineStarts() const {
    return std::vector<int>(this->mLineStarts, this->mLineStarts + this->mNVisibleLines);
  }
  int longest() const { return this->longest_vline(); }
};

using Toolkit = Probe<Fl_Text_Display>;
using Ours = Probe<Fl_Text_Display_2>;

// Fonts and colours of a three-entry style table like the program's own:
// code 'A' entry 0, 'B' entry 1, 'C' entry 2.
inline const Fl_Text_Display::Style_Table_Entry* toolkitStyles() {
  static const Fl_Text_Display::Style_Table_Entry table[] = {
      {FL_BLACK, FL_COURIER, 14, 0},
      {FL_BLUE, FL_COURIER_BOLD, 14, 0},
      {FL_RED, FL_HELVETICA_BOLD, 18, 0},
  };
  return table;
}
inline const Fl_Text_Display_2::Style_Table_Entry* ourStyles() {
  static const Fl_Text_Display_2::Style_Table_Entry table[] = {
      {FL_BLACK, FL_COURIER, 14, 0},
      {FL_BLUE, FL_COURIER_BOLD, 14, 0},
      {FL_RED, FL_HELVETICA_BOLD, 18, 0},
  };
  return table;
}

// The shown window every test of a program draws in.
inline Fl_Double_Window* sharedWindow() {
  static Fl_Double_Window* window = [] {
    Fl_Double_Window* w = new Fl_Double_Window(40, 40, 1240, 460, "display test");
    w->end();
    w->show();
    for (int i = 0; i < 20 && !w->visible(); ++i) Fl::wait(0.05);
    Fl::wait(0.1);
    return w;
  }();
  return window;
}

// Processes pending events and redraws until the display has settled.
inline void settle() {
  for (int i = 0; i < 5; ++i) Fl::wait(0.0);
  Fl::flush();
}

// The RGB pixels of a rectangle of the window, as drawn last.
inline std::vector<unsigned char> readPixels(int X, int Y, int W, int H) {
  return screen::readPixels(sharedWindow(), X, Y, W, H);
}

inline std::vector<unsigned char> readWidget(const Fl_Widget* wgt) {
  return readPixels(wgt->x(), wgt->y(), wgt->w(), wgt->h());
}

// Writes pixels as a binary PPM, for looking at a failure.
inline void savePpm(const std::string& path, const std::vector<unsigned char>& pixels, int W,
                    int H) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P6\n%d %d\n255\n", W, H);
  std::fwrite(pixels.data(), 1, pixels.size(), f);
  std::fclose(f);
}

inline int countDifferentPixels(const std::vector<unsigned char>& a,
                                const std::vector<unsigned char>& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i + 2 < a.size(); i += 3)
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++n;
  return n;
}

// The colour of one pixel of the window.
struct Rgb {
  unsigned char r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
inline Rgb pixelAt(int X, int Y) {
  std::vector<unsigned char> p = readPixels(X, Y, 1, 1);
  return Rgb{p[0], p[1], p[2]};
}

// A display pair on a shared buffer, removed again at the end of a test.
class DisplayPair : public ::testing::Test {
 protected:
  static const int kW = 560;
  static const int kH = 300;
  static const int kLeftX = 20;
  static const int kRightX = 620;
  static const int kTop = 20;

  void SetUp() override {
    Fl_Double_Window* w = sharedWindow();
    buf = new Fl_Text_Buffer();
    styleBuf = new Fl_Text_Buffer();
    w->begin();
    tk = new Toolkit(kLeftX, kTop, kW, kH);
    ours = new Ours(kRightX, kTop, kW, kH);
    w->end();
    tk->buffer(buf);
    ours->buffer(buf);
    Fl::focus(nullptr);
    w->redraw();
    settle();
  }

  void TearDown() override {
    Fl_Double_Window* w = sharedWindow();
    Fl::focus(nullptr);
    w->remove(tk);
    w->remove(ours);
    delete tk;
    delete ours;
    delete buf;
    delete styleBuf;
    w->redraw();
    settle();
  }

  void useStyles(const std::string& codes) {
    styleBuf->text(codes.c_str());
    tk->highlight_data(styleBuf, toolkitStyles(), 3, 'C', nullptr, nullptr);
    ours->highlight_data(styleBuf, ourStyles(), 3, 'C', nullptr, nullptr);
  }

  void bothTextFont(Fl_Font f, Fl_Fontsize s) {
    tk->textfont(f);
    tk->textsize(s);
    ours->textfont(f);
    ours->textsize(s);
  }

  void bothWrap(int mode, int margin) {
    tk->wrap_mode(mode, margin);
    ours->wrap_mode(mode, margin);
  }

  void bothResize() {
    tk->resize(tk->x(), tk->y(), tk->w(), tk->h());
    ours->resize(ours->x(), ours->y(), ours->w(), ours->h());
  }

  // Redraws both fully and returns the number of differing pixels; on a
  // difference both images are left in /tmp for inspection.
  int pixelDifference(const std::string& name) {
    tk->redraw();
    ours->redraw();
    settle();
    return comparePixels(name);
  }

  int comparePixels(const std::string& name) {
    settle();
    std::vector<unsigned char> a = readWidget(tk);
    std::vector<unsigned char> b = readWidget(ours);
    int n = countDifferentPixels(a, b);
    if (n != 0) {
      savePpm("/tmp/display_" + name + "_toolkit.ppm", a, kW, kH);
      savePpm("/tmp/display_" + name + "_ours.ppm", b, kW, kH);
    }
    return n;
  }

  Fl_Text_Buffer* buf = nullptr;
  Fl_Text_Buffer* styleBuf = nullptr;
  Toolkit* tk = nullptr;
  Ours* ours = nullptr;
};

}  // namespace display_test

#endif  // TAVLEN_TESTS_WIDGETS_DISPLAY_HARNESS_H

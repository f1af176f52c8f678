/*
 * Copies a rectangle of drawn pixels into a vector.
 */
#include "WindowPixels.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

namespace screen {

std::vector<unsigned char> readPixels(Fl_Window* window, int x, int y, int w, int h) {
  Fl::flush();
  window->make_current();
  unsigned char* p = fl_read_image(nullptr, x, y, w, h);
  // Without alpha a pixel takes three bytes: 10 by 4 gives 120.
  std::vector<unsigned char> pixels(p, p + w * h * 3);
  delete[] p;
  return pixels;
}

}  // namespace screen

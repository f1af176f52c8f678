#ifndef TAVLEN_TESTS_SUPPORT_WINDOWPIXELS_H
#define TAVLEN_TESTS_SUPPORT_WINDOWPIXELS_H

// What a shown window drew, read back from the X server for tests that
// check pixels.

#include <FL/Fl_Window.H>

#include <vector>

namespace screen {

// The RGB bytes of a rectangle of the window (window coordinates), after the
// pending redraws are done.
std::vector<unsigned char> readPixels(Fl_Window* window, int x, int y, int w, int h);

}  // namespace screen

#endif  // TAVLEN_TESTS_SUPPORT_WINDOWPIXELS_H

// The print dialog as the in-process print tests open and read it.
#ifndef TAVLEN_TESTS_APP_PRINT_DIALOG_SUPPORT_H
#define TAVLEN_TESTS_APP_PRINT_DIALOG_SUPPORT_H

#include <gtest/gtest.h>

#include <vector>

#include "shell_test_support.h"
#include "tests/support/WindowPixels.h"

namespace printtest {

// Ctrl+P typed in the parody editor, and the printers' answer awaited for
// at most the seconds given (a real scheduler may take longer to answer).
inline void OpenWithCtrlP(double secondsForPrinters) {
  shelltest::Key(ParodyLyricsEditor, 'p', "\x10", FL_CTRL);
  ASSERT_NE(PrintDialog, nullptr);
  ASSERT_TRUE(PrintDialog->shown());
  ASSERT_TRUE(synth::pumpUntil([] { return !PrintersBeingListed(); }, secondsForPrinters));
  Fl::wait(0.05);
}

// Dark pixels in a widget's rectangle of the dialog.
inline int InkIn(Fl_Widget* w) {
  const std::vector<unsigned char> p = screen::readPixels(PrintDialog, w->x(), w->y(), w->w(), w->h());
  int ink = 0;
  for (size_t i = 0; i + 2 < p.size(); i += 3) ink += p[i] + p[i + 1] + p[i + 2] < 200 ? 1 : 0;
  return ink;
}

}  // namespace printtest

#endif

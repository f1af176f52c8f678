// Builds the program's windows the way start-up does and feeds them events
// through the toolkit's own dispatch (Fl::handle), so clicks and keys reach
// the widgets along the same path as real X input.
#ifndef TAVLEN_TESTS_APP_SHELL_TEST_SUPPORT_H
#define TAVLEN_TESTS_APP_SHELL_TEST_SUPPORT_H

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/gui.h"

namespace shelltest {

// Start-up steps 2 and 4, then the main window is shown (the tests run under
// Xvfb) and the dictionary read before going on. Built once per test
// program; widgets live until the process ends.
inline void BuildShellOnce() {
  static bool built = false;
  if (built) return;
  built = true;
  CreateTextBuffers();
  make_about_window();
  make_main_window();
  MainAppWindow->show();
  LoadDictionary();
  Fl::wait(0.1);
}

// Empty, unnamed, unchanged, nothing selected: the state of a fresh start.
inline void ResetDocument() {
  LoadingFile = true;
  originalTextBuf->text("");
  parodyTextBuf->text("");
  rhymesTopTextBuf->text("");
  rhymesBottomTextBuf->text("");
  LoadingFile = false;
  UpdateSyllableDisplay();
  free(currentFileName);
  currentFileName = nullptr;
  currentFileChanged = false;
  ParodyLyricsEditor->insert_position(0);
  OriginalLyricsEditor->insert_position(0);
}

inline std::string Text(Fl_Text_Buffer* buf) {
  char* t = buf->text();
  std::string s(t);
  free(t);
  return s;
}

// A file's bytes as they are on disk, and a file made of exactly these bytes.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteText(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

inline std::string Selection(Fl_Text_Buffer* buf) {
  char* t = buf->selection_text();
  std::string s(t);
  free(t);
  return s;
}

// One mouse event at window coordinates (x, y) with the left button.
inline void Mouse(int event, int x, int y, int clicks = 0) {
  Fl_Window* win = MainAppWindow;
  Fl::e_x = x;
  Fl::e_y = y;
  Fl::e_x_root = win->x() + x;
  Fl::e_y_root = win->y() + y;
  Fl::e_keysym = FL_Button + 1;
  Fl::e_state = event == FL_RELEASE ? 0 : FL_BUTTON1;
  Fl::e_clicks = clicks;
  Fl::e_is_click = 0;
  Fl::handle(event, win);
}

inline void Click(int x, int y, int clicks = 0) {
  Mouse(FL_MOVE, x, y);
  Mouse(FL_PUSH, x, y, clicks);
  Mouse(FL_RELEASE, x, y, clicks);
}

inline void ClickWidget(Fl_Widget* w) { Click(w->x() + w->w() / 2, w->y() + w->h() / 2); }

// Window coordinates of the middle of character pos in a display.
inline void CharPoint(Fl_Text_Display_2* d, int pos, int* x, int* y) {
  d->position_to_xy(pos, x, y);
  *x += 3;
  *y += 7;
}

// A double-click on the character at pos: the second press of a pair.
inline void DoubleClickAt(Fl_Text_Display_2* d, int pos) {
  int x, y;
  CharPoint(d, pos, &x, &y);
  Click(x, y, 0);
  Click(x, y, 1);
}

// Selects characters from .. to - 1 as the hand does: a press at the left
// edge of the first, a drag onto the last (a drag takes the character under
// the pointer along), a release.
inline void DragSelect(Fl_Text_Display_2* d, int from, int to) {
  int x0, y0, x1, y1;
  CharPoint(d, from, &x0, &y0);
  CharPoint(d, to - 1, &x1, &y1);
  x0 -= 2;
  Mouse(FL_MOVE, x0, y0);
  Mouse(FL_PUSH, x0, y0);
  Mouse(FL_DRAG, (x0 + x1) / 2, (y0 + y1) / 2);
  Mouse(FL_DRAG, x1, y1);
  Mouse(FL_RELEASE, x1, y1);
}

// Turns the mouse wheel over the middle of a widget by some notches.
inline void Wheel(Fl_Widget* over, int notches) {
  Mouse(FL_MOVE, over->x() + over->w() / 2, over->y() + over->h() / 2);
  Fl::e_dx = 0;
  Fl::e_dy = notches;
  Fl::handle(FL_MOUSEWHEEL, MainAppWindow);
  Fl::e_dy = 0;
}

// A key press delivered to the focused widget, as the X event handler does;
// state holds the modifiers (FL_CTRL, FL_SHIFT).
inline void Key(Fl_Widget* focus, int key, const char* text, int state = 0) {
  Fl::focus(focus);
  static char buffer[8];
  strncpy(buffer, text, sizeof(buffer) - 1);
  Fl::e_keysym = key;
  Fl::e_original_keysym = key;
  Fl::e_state = state;
  Fl::e_text = buffer;
  Fl::e_length = static_cast<int>(strlen(buffer));
  Fl::handle(FL_KEYBOARD, MainAppWindow);
}

// Types printable characters and Enter for '\n'.
inline void Type(Fl_Widget* focus, const char* s) {
  for (; *s; s++) {
    if (*s == '\n') {
      Key(focus, FL_Enter, "\r");
    } else {
      char c[2] = {*s, '\0'};
      Key(focus, static_cast<unsigned char>(*s), c);
    }
  }
}

// Ends the test program if a call blocks: a reader stuck on a pipe would
// otherwise hang the suite instead of failing it.
struct BlockingGuard {
  explicit BlockingGuard(unsigned seconds) {
    signal(SIGALRM, [](int) {
      const char text[] = "blocked: the program waited on a file for good\n";
      if (write(2, text, sizeof text - 1) < 0) _exit(3);
      _exit(2);
    });
    alarm(seconds);
  }
  ~BlockingGuard() { alarm(0); }
};

}  // namespace shelltest

#endif

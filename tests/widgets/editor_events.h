#ifndef TAVLEN_TESTS_WIDGETS_EDITOR_EVENTS_H
#define TAVLEN_TESTS_WIDGETS_EDITOR_EVENTS_H

// Synthesised events for widget tests. Each helper sets the toolkit's event
// state the way its X11 event loop does for the real event (key code, state,
// text and length; pointer coordinates; button and click count) and then
// dispatches through Fl::handle, so focus, pointer tracking and pushed-widget
// bookkeeping take their real paths.
//
// Key texts as X11 delivers them (measured with xdotool under Xvfb):
// "a" -> "a"; Shift+a -> "A"; Alt+a -> "a"; Ctrl+a -> "\x01"; Tab -> "\t";
// Return and KP_Enter -> "\r"; BackSpace -> "\b"; Delete -> "\x7f";
// Escape -> "\x1b"; Ctrl+/ -> "\x1f"; Insert, Home, arrows, pages -> "".

// gtest first: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <chrono>
#include <cstring>
#include <string>

namespace editor_test {

struct Key {
  int key;           // Fl::event_key()
  int state;         // modifier bits held
  const char* text;  // Fl::event_text()
};

inline void setKeyState(const Key& k) {
  static char text[16];
  std::strncpy(text, k.text, sizeof text - 1);
  text[sizeof text - 1] = '\0';
  Fl::e_keysym = k.key;
  Fl::e_original_keysym = k.key;
  Fl::e_state = k.state;
  Fl::e_text = text;
  Fl::e_length = static_cast<int>(std::strlen(text));
  Fl::compose_state = 0;
}

// A key press as the window system delivers it: to the focus widget, then as
// a shortcut to the rest of the window if nobody used it.
inline int pressKey(Fl_Window* window, const Key& k) {
  setKeyState(k);
  return Fl::handle(FL_KEYBOARD, window);
}

// A key press given straight to one widget's handle (the result is that
// widget's answer, without the shortcut fallback).
inline int sendKey(Fl_Widget* widget, const Key& k) {
  setKeyState(k);
  return widget->handle(FL_KEYBOARD);
}

inline void setPointer(Fl_Window* window, int x, int y) {
  Fl::e_x = x;
  Fl::e_y = y;
  Fl::e_x_root = window->x() + x;
  Fl::e_y_root = window->y() + y;
}

inline int movePointer(Fl_Window* window, int x, int y) {
  setPointer(window, x, y);
  Fl::e_state = 0;
  return Fl::handle(FL_MOVE, window);
}

// button: 1 left, 2 middle, 3 right; clicks: 0 single, 1 double, 2 triple.
inline int pressButton(Fl_Window* window, int x, int y, int button, int clicks = 0, int state = 0) {
  setPointer(window, x, y);
  Fl::e_keysym = FL_Button + button;
  Fl::e_state = state | (FL_BUTTON1 << (button - 1));
  Fl::e_clicks = clicks;
  Fl::e_is_click = 1;
  return Fl::handle(FL_PUSH, window);
}

inline int releaseButton(Fl_Window* window, int x, int y, int button, int state = 0) {
  setPointer(window, x, y);
  Fl::e_keysym = FL_Button + button;
  Fl::e_state = state;
  return Fl::handle(FL_RELEASE, window);
}

// Bare Xvfb has no window manager to give a new window the X input focus.
// Without it the toolkit drops its own focus whenever a window closes (a
// menu, say), which a desktop session never does; so tests ask for it.
inline void giveInputFocus(Fl_Window* window) {
  Fl::flush();
  XSetInputFocus(fl_display, fl_xid(window), RevertToParent, CurrentTime);
  XSync(fl_display, False);
  for (int i = 0; i < 20; ++i) Fl::wait(0.01);
}

// Runs the event loop for about the given time (redraws, timers, X traffic).
inline void pump(double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) Fl::wait(0.01);
}

// Runs the event loop until done() holds or the time is up; true if it held.
template <class Pred>
bool pumpUntil(Pred done, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    Fl::wait(0.01);
  }
  return true;
}

}  // namespace editor_test

#endif

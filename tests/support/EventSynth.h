#ifndef TAVLEN_TESTS_SUPPORT_EVENTSYNTH_H
#define TAVLEN_TESTS_SUPPORT_EVENTSYNTH_H

// Synthesised input for the GUI tests of every folder. Each call sets the
// toolkit's event state the way its X11 event loop does for the real event
// and dispatches through Fl::handle (or one widget's handle where a test
// asks one widget alone), so focus, pointer tracking and the pushed widget
// take their real paths.
//
// Clicks count as on X11: a press sets Fl::event_is_click(); moving the
// pointer more than 3 pixels from the press, or a second passing, clears it;
// a press while it is still set (the previous press of the same button was a
// click, nearby, within a second) counts one more click. Time is the real
// time, as the X server stamps its events; endClickSeries() stands for a
// pause longer than a second.
//
// Key texts as X11 delivers them (measured with xdotool under Xvfb):
// "a" -> "a"; Shift+a -> "A"; Alt+a -> "a"; Ctrl+a -> "\x01"; Tab -> "\t";
// Return and KP_Enter -> "\r"; BackSpace -> "\b"; Delete -> "\x7f";
// Escape -> "\x1b"; Ctrl+/ -> "\x1f"; Insert, Home, arrows, pages -> "".

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include <chrono>
#include <string>

namespace synth {

struct Key {
  int key;           // Fl::event_key()
  int state;         // modifier bits held
  const char* text;  // Fl::event_text()
};

// A key press as the window system delivers it: to the focus widget, then as
// a shortcut to the rest of the window if nobody used it.
int pressKey(Fl_Window* window, const Key& k);

// A key press given straight to one widget's handle: that widget's answer,
// without the shortcut fallback.
int sendKey(Fl_Widget* widget, const Key& k);

// The event state of a key or of a button press without an event, for a
// widget's handle called with another event (FL_SHORTCUT, a menu's FL_PUSH).
void setKeyState(const Key& k);
void setButtonState(int button);

// Types printable ASCII characters through pressKey, '\n' as Return.
void typeText(Fl_Window* window, const std::string& text);

// Puts the pointer at window coordinates without an event, for events a test
// hands to one widget (the drag-and-drop ones).
void pointAt(Fl_Window* window, int x, int y);

// The pointer, in window coordinates; moving with a button held is a drag
// (the toolkit sends FL_DRAG to the widget that took the press). button: 1 left, 2 middle, 3 right;
// state: the modifier keys held (FL_SHIFT, FL_CTRL, ...).
int moveTo(Fl_Window* window, int x, int y, int state = 0);
int press(Fl_Window* window, int x, int y, int button = 1, int state = 0);
int release(Fl_Window* window, int x, int y, int button = 1, int state = 0);

// What a pause of more than a second does: the next press is a first click.
void endClickSeries();

// count presses and releases at one place: 2 a double click, 3 a triple.
void click(Fl_Window* window, int x, int y, int count = 1, int button = 1, int state = 0);

// The middle of a widget, clicked once.
void clickWidget(Fl_Widget* widget);

// Press at (x0, y0), move half-way and on to (x1, y1), release there.
void dragAlong(Fl_Window* window, int x0, int y0, int x1, int y1, int button = 1);

// Wheel notches over (x, y): dy > 0 scrolls down, dx > 0 right.
int wheel(Fl_Window* window, int x, int y, int dy, int dx = 0);

// Text arriving from a paste or a drop, as Fl::paste hands it to the
// receiver once the selection owner has answered; null text: no data.
int deliverPaste(Fl_Widget* receiver, const char* text);

// Runs the event loop for about the given time (redraws, timers, X traffic).
void pump(double seconds);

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

// Bare Xvfb has no window manager to give a new window the X input focus.
// Without it the toolkit drops its own focus whenever a window closes (a
// menu, say), which a desktop session never does; so tests ask for it.
void giveInputFocus(Fl_Window* window);

}  // namespace synth

#endif  // TAVLEN_TESTS_SUPPORT_EVENTSYNTH_H

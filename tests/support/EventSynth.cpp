#include "EventSynth.h"

#include <FL/x.H>

#include <cstdlib>
#include <cstring>

namespace synth {
namespace {

// X11 measures in milliseconds; these mirror the toolkit's X11 loop.
const long kClickMillis = 1000;
const int kClickSlop = 3;

long nowMillis() {
  using namespace std::chrono;
  return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

struct PointerState {
  long now = 0;        // of the event being made
  long pressTime = 0;  // of the last press
  int pressX = 0, pressY = 0;  // root coordinates of the last press
  int buttons = 0;             // FL_BUTTON1... bits held
};
PointerState pointer;

// What the toolkit's set_event_xy() does for every pointer event: the
// coordinates, the state the X server reports (modifiers and buttons held
// before this event), and the end of a click once the pointer moved on or
// too much time passed.
void setPointerEvent(Fl_Window* window, int x, int y, int state) {
  pointer.now = nowMillis();
  Fl::e_x = x;
  Fl::e_y = y;
  Fl::e_x_root = window->x() + x;
  Fl::e_y_root = window->y() + y;
  Fl::e_state = state | pointer.buttons;
  if (std::abs(Fl::e_x_root - pointer.pressX) + std::abs(Fl::e_y_root - pointer.pressY) > kClickSlop ||
      pointer.now >= pointer.pressTime + kClickMillis)
    Fl::e_is_click = 0;
}

int buttonBit(int button) { return FL_BUTTON1 << (button - 1); }

}  // namespace

void setKeyState(const Key& k) {
  static char text[16];
  std::strncpy(text, k.text, sizeof text - 1);
  text[sizeof text - 1] = '\0';
  Fl::e_keysym = k.key;
  Fl::e_original_keysym = k.key;
  Fl::e_state = k.state | pointer.buttons;
  Fl::e_text = text;
  Fl::e_length = static_cast<int>(std::strlen(text));
  Fl::compose_state = 0;
}

void setButtonState(int button) {
  Fl::e_keysym = FL_Button + button;
  Fl::e_state = pointer.buttons | buttonBit(button);
}

int pressKey(Fl_Window* window, const Key& k) {
  setKeyState(k);
  return Fl::handle(FL_KEYBOARD, window);
}

int sendKey(Fl_Widget* widget, const Key& k) {
  setKeyState(k);
  return widget->handle(FL_KEYBOARD);
}

void typeText(Fl_Window* window, const std::string& text) {
  for (char ch : text) {
    if (ch == '\n') {
      pressKey(window, Key{FL_Enter, 0, "\r"});
    } else {
      const char typed[2] = {ch, '\0'};
      pressKey(window, Key{static_cast<unsigned char>(ch), 0, typed});
    }
  }
}

void pointAt(Fl_Window* window, int x, int y) {
  setPointerEvent(window, x, y, Fl::e_state & ~(FL_BUTTONS));
}

int moveTo(Fl_Window* window, int x, int y, int state) {
  setPointerEvent(window, x, y, state);
  return Fl::handle(FL_MOVE, window);
}

int press(Fl_Window* window, int x, int y, int button, int state) {
  setPointerEvent(window, x, y, state);
  Fl::e_keysym = FL_Button + button;
  // The toolkit's checkdouble(): a press while the last one still counts as
  // a click is the next click of a series.
  if (Fl::e_is_click == Fl::e_keysym) {
    ++Fl::e_clicks;
  } else {
    Fl::e_clicks = 0;
    Fl::e_is_click = Fl::e_keysym;
  }
  pointer.pressX = Fl::e_x_root;
  pointer.pressY = Fl::e_y_root;
  pointer.pressTime = pointer.now;
  pointer.buttons |= buttonBit(button);
  Fl::e_state |= buttonBit(button);
  return Fl::handle(FL_PUSH, window);
}

int release(Fl_Window* window, int x, int y, int button, int state) {
  setPointerEvent(window, x, y, state);
  Fl::e_keysym = FL_Button + button;
  pointer.buttons &= ~buttonBit(button);
  Fl::e_state &= ~buttonBit(button);
  return Fl::handle(FL_RELEASE, window);
}

void click(Fl_Window* window, int x, int y, int count, int button, int state) {
  moveTo(window, x, y, state);
  for (int i = 0; i < count; ++i) {
    press(window, x, y, button, state);
    release(window, x, y, button, state);
  }
}

void clickWidget(Fl_Widget* widget) {
  Fl_Window* window = widget->as_window() ? widget->as_window() : widget->window();
  int x = widget->w() / 2, y = widget->h() / 2;
  if (!widget->as_window()) {
    x += widget->x();
    y += widget->y();
  }
  click(window, x, y);
}

void dragAlong(Fl_Window* window, int x0, int y0, int x1, int y1, int button) {
  moveTo(window, x0, y0);
  press(window, x0, y0, button);
  moveTo(window, (x0 + x1) / 2, (y0 + y1) / 2);
  moveTo(window, x1, y1);
  release(window, x1, y1, button);
}

int wheel(Fl_Window* window, int x, int y, int dy, int dx) {
  moveTo(window, x, y);
  Fl::e_dx = dx;
  Fl::e_dy = dy;
  const int used = Fl::handle(FL_MOUSEWHEEL, window);
  Fl::e_dx = Fl::e_dy = 0;
  return used;
}

int deliverPaste(Fl_Widget* receiver, const char* text) {
  Fl::e_text = const_cast<char*>(text);
  Fl::e_length = text ? static_cast<int>(std::strlen(text)) : 0;
  Fl::e_clipboard_type = Fl::clipboard_plain_text;
  return receiver->handle(FL_PASTE);
}

void endClickSeries() { Fl::e_is_click = 0; }

void pump(double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) Fl::wait(0.01);
}

void giveInputFocus(Fl_Window* window) {
  Fl::flush();
  XSetInputFocus(fl_display, fl_xid(window), RevertToParent, CurrentTime);
  XSync(fl_display, False);
  for (int i = 0; i < 20; ++i) Fl::wait(0.01);
}

}  // namespace synth

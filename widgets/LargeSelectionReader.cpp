#include "widgets/LargeSelectionReader.h"

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/x.H>
#include <poll.h>

#include <climits>
#include <string>

// The toolkit's record of the widget that asked for the selection (set by
// Fl::paste); its own selection reader delivers to it the same way.
extern Fl_Widget* fl_selection_requestor;

namespace {

// A sender that stops answering for this long ends the transfer.
const int kPieceTimeoutMs = 5000;

struct WatchedProperty {
  Window window;
  Atom property;
};

Bool isNewPiece(Display*, XEvent* e, XPointer arg) {
  const WatchedProperty* w = reinterpret_cast<const WatchedProperty*>(arg);
  return e->type == PropertyNotify && e->xproperty.window == w->window && e->xproperty.atom == w->property &&
         e->xproperty.state == PropertyNewValue;
}

bool waitForNewPiece(WatchedProperty& watched) {
  XEvent e;
  while (!XCheckIfEvent(fl_display, &e, isNewPiece, reinterpret_cast<XPointer>(&watched))) {
    pollfd connection{ConnectionNumber(fl_display), POLLIN, 0};
    if (poll(&connection, 1, kPieceTimeoutMs) <= 0) return false;
  }
  return true;
}

// Takes the property's value off the window (deleting it asks the sender for
// the next piece). False when there is no value yet.
bool takePiece(const WatchedProperty& watched, std::string& piece) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(fl_display, watched.window, watched.property, 0, LONG_MAX / 4, True, AnyPropertyType,
                         &type, &format, &items, &remaining, &data) != Success)
    return false;
  bool present = type != 0;
  piece.assign(reinterpret_cast<char*>(data), data ? items * static_cast<unsigned long>(format / 8) : 0);
  if (data) XFree(data);
  return present;
}

// Reads the pieces until the sender's empty one; false if it stops early.
bool readIncrementally(const XSelectionEvent& notice, std::string& text) {
  WatchedProperty watched{notice.requestor, notice.property};
  std::string piece;
  takePiece(watched, piece);  // deleting the INCR marker starts the transfer
  for (;;) {
    if (!waitForNewPiece(watched)) return false;
    if (!takePiece(watched, piece)) continue;  // a stale notice: the value is already gone
    if (piece.empty()) return true;
    text += piece;
  }
}

bool isIncrPaste(const XEvent& e) {
  static const Atom incr = XInternAtom(fl_display, "INCR", False);
  static const Atom targets = XInternAtom(fl_display, "TARGETS", False);
  // Fl::paste names the property after the selection; drag and drop does not
  // and stays with the toolkit.
  if (e.type != SelectionNotify || e.xselection.property == 0 || e.xselection.target == targets ||
      e.xselection.property != e.xselection.selection)
    return false;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, remaining = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(fl_display, e.xselection.requestor, e.xselection.property, 0, 0, False, AnyPropertyType, &type,
                     &format, &items, &remaining, &data);
  if (data) XFree(data);
  return type == incr;
}

int readLargeSelection(void* event, void*) {
  const XEvent& e = *static_cast<XEvent*>(event);
  if (!isIncrPaste(e)) return 0;
  std::string text;
  bool whole = readIncrementally(e.xselection, text);
  Fl_Widget* receiver = fl_selection_requestor;
  if (whole && receiver) {
    Fl::e_text = &text[0];
    Fl::e_length = static_cast<int>(text.size());
    Fl::e_clipboard_type = Fl::clipboard_plain_text;
    receiver->handle(FL_PASTE);
    static char nothing[] = "";
    Fl::e_text = nothing;  // the text ends here
    Fl::e_length = 0;
  }
  return 1;  // never the toolkit's reader
}

}  // namespace

void installLargeSelectionReader() {
  static bool installed = false;
  if (installed) return;
  Fl::add_system_handler(readLargeSelection, nullptr);
  installed = true;
}

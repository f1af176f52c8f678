#include "widgets/LargeSelectionReader.h"

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/x.H>
#include <X11/Xatom.h>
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

Atom atom(const char* name) { return XInternAtom(fl_display, name, False); }

// The toolkit asks for a dropped text as XdndSelection into the property
// SECONDARY; Fl::paste names the property after the selection.
bool isDrop(const XSelectionEvent& e) {
  static const Atom dropSelection = atom("XdndSelection");
  return e.selection == dropSelection && e.property == XA_SECONDARY;
}

// The window a drop came from, taken from its XdndDrop message: it waits to
// hear that the drop is done.
Window dropSource = 0;

void noteDropSource(const XEvent& e) {
  static const Atom drop = atom("XdndDrop");
  if (e.type == ClientMessage && e.xclient.message_type == drop)
    dropSource = static_cast<Window>(e.xclient.data.l[0]);
}

// What the toolkit sends once it has a dropped text.
void tellDropSourceDone(const XSelectionEvent& e) {
  if (!dropSource) return;
  XEvent done{};
  done.xclient.type = ClientMessage;
  done.xclient.window = dropSource;
  done.xclient.message_type = atom("XdndFinished");
  done.xclient.format = 32;
  done.xclient.data.l[0] = static_cast<long>(e.requestor);
  XSendEvent(fl_display, dropSource, False, NoEventMask, &done);
  XFlush(fl_display);
  dropSource = 0;
}

bool isIncrTransfer(const XEvent& e) {
  static const Atom incr = atom("INCR");
  static const Atom targets = atom("TARGETS");
  if (e.type != SelectionNotify || e.xselection.property == 0 || e.xselection.target == targets ||
      (e.xselection.property != e.xselection.selection && !isDrop(e.xselection)))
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
  noteDropSource(e);
  if (!isIncrTransfer(e)) return 0;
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
  if (isDrop(e.xselection)) tellDropSourceDone(e.xselection);
  return 1;  // never the toolkit's reader
}

}  // namespace

void installLargeSelectionReader() {
  static bool installed = false;
  if (installed) return;
  Fl::add_system_handler(readLargeSelection, nullptr);
  installed = true;
}

// A test-only drag source: another program that drags a text onto a window
// with the X drag-and-drop protocol (Xdnd) and, as programs do with a text
// larger than one X request, sends it in pieces (the INCR transfer).
//
//   xdnd_source WINDOW ROOT_X ROOT_Y FILE
//
// Drags the contents of FILE onto WINDOW at the root coordinates given and
// drops it there. Exits 0 once the window has taken the whole text and said
// it finished; 1 when it refuses the drop, finishes before it has taken the
// whole text, goes quiet for 10 seconds, or the arguments are wrong.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const int kPieceBytes = 64 * 1024;
const std::chrono::seconds kQuietLimit(10);

struct Atoms {
  explicit Atoms(Display* d)
      : selection(XInternAtom(d, "XdndSelection", False)),
        enter(XInternAtom(d, "XdndEnter", False)),
        position(XInternAtom(d, "XdndPosition", False)),
        status(XInternAtom(d, "XdndStatus", False)),
        drop(XInternAtom(d, "XdndDrop", False)),
        finished(XInternAtom(d, "XdndFinished", False)),
        copy(XInternAtom(d, "XdndActionCopy", False)),
        incr(XInternAtom(d, "INCR", False)),
        targets(XInternAtom(d, "TARGETS", False)),
        utf8(XInternAtom(d, "UTF8_STRING", False)),
        plain(XInternAtom(d, "text/plain;charset=utf-8", False)) {}
  Atom selection, enter, position, status, drop, finished, copy, incr, targets, utf8, plain;
};

// The next event of the connection; false after kQuietLimit without one.
bool nextEvent(Display* d, XEvent* e) {
  const auto deadline = std::chrono::steady_clock::now() + kQuietLimit;
  while (!XPending(d)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd connection{ConnectionNumber(d), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left.count()));
  }
  XNextEvent(d, e);
  return true;
}

void sendMessage(Display* d, Window to, Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = to;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  const long data[5] = {l0, l1, l2, l3, l4};
  for (int i = 0; i < 5; i++) e.xclient.data.l[i] = data[i];
  XSendEvent(d, to, False, NoEventMask, &e);
  XFlush(d);
}

void notifyRequestor(Display* d, const XSelectionRequestEvent& request, Atom property) {
  XEvent e{};
  e.xselection.type = SelectionNotify;
  e.xselection.requestor = request.requestor;
  e.xselection.selection = request.selection;
  e.xselection.target = request.target;
  e.xselection.property = property;
  e.xselection.time = request.time;
  XSendEvent(d, request.requestor, False, NoEventMask, &e);
  XFlush(d);
}

// Waits until the requestor has taken (deleted) the property's last value.
bool waitUntilTaken(Display* d, const Atoms& atoms, const XSelectionRequestEvent& request) {
  XEvent e;
  while (nextEvent(d, &e)) {
    if (e.type == PropertyNotify && e.xproperty.window == request.requestor &&
        e.xproperty.atom == request.property && e.xproperty.state == PropertyDelete)
      return true;
    if (e.type == ClientMessage && e.xclient.message_type == atoms.finished) {
      fprintf(stderr, "xdnd_source: the window finished before it had the whole text\n");
      return false;
    }
  }
  fprintf(stderr, "xdnd_source: the window stopped taking the pieces\n");
  return false;
}

// Answers a request for the text: in pieces, each written once the
// requestor took the one before, and an empty piece at the end.
bool sendText(Display* d, const Atoms& atoms, const XSelectionRequestEvent& request,
              const std::string& text) {
  if (request.target == atoms.targets) {
    const Atom offered[] = {atoms.targets, atoms.utf8, atoms.plain};
    XChangeProperty(d, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered), 3);
    notifyRequestor(d, request, request.property);
    return true;
  }
  XSelectInput(d, request.requestor, PropertyChangeMask);
  const long size = static_cast<long>(text.size());
  XChangeProperty(d, request.requestor, request.property, atoms.incr, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&size), 1);
  notifyRequestor(d, request, request.property);
  for (size_t start = 0;; start += kPieceBytes) {
    if (!waitUntilTaken(d, atoms, request)) return false;
    const size_t n = start < text.size() ? std::min<size_t>(kPieceBytes, text.size() - start) : 0;
    XChangeProperty(d, request.requestor, request.property, request.target, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data() + start), static_cast<int>(n));
    XFlush(d);
    if (n == 0) return true;
  }
}

int dragAndDrop(Display* d, Window target, int rootX, int rootY, const std::string& text) {
  const Atoms atoms(d);
  const Window source = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(d, atoms.selection, source, CurrentTime);
  sendMessage(d, target, atoms.enter, static_cast<long>(source), 4L << 24, static_cast<long>(atoms.utf8),
              static_cast<long>(atoms.plain), None);
  sendMessage(d, target, atoms.position, static_cast<long>(source), 0, (rootX << 16) | rootY,
              CurrentTime, static_cast<long>(atoms.copy));
  XEvent e;
  bool dropped = false;
  while (nextEvent(d, &e)) {
    if (e.type == ClientMessage && e.xclient.message_type == atoms.status && !dropped) {
      if (!(e.xclient.data.l[1] & 1)) {
        fprintf(stderr, "xdnd_source: the window refused the drop\n");
        return 1;
      }
      sendMessage(d, target, atoms.drop, static_cast<long>(source), 0, CurrentTime, 0, 0);
      dropped = true;
    } else if (e.type == SelectionRequest) {
      if (!sendText(d, atoms, e.xselectionrequest, text)) return 1;
    } else if (e.type == ClientMessage && e.xclient.message_type == atoms.finished) {
      return 0;
    }
  }
  fprintf(stderr, "xdnd_source: the window went quiet\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: xdnd_source WINDOW ROOT_X ROOT_Y FILE\n");
    return 1;
  }
  std::ifstream in(argv[4], std::ios::binary);
  std::stringstream contents;
  contents << in.rdbuf();
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    fprintf(stderr, "xdnd_source: no X display\n");
    return 1;
  }
  const int status = dragAndDrop(d, strtoul(argv[1], nullptr, 0), atoi(argv[2]), atoi(argv[3]),
                                 contents.str());
  XCloseDisplay(d);
  return status;
}

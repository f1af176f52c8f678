#ifndef TAVLEN_TESTS_WIDGETS_EDITOR_CLIPBOARD_H
#define TAVLEN_TESTS_WIDGETS_EDITOR_CLIPBOARD_H

// The X clipboards seen from a second process (xclip). The toolkit answers
// selection requests from its event loop, so the event loop keeps running
// while xclip waits for the answer.

#include <FL/Fl.H>

#include <cstdio>
#include <string>
#include <thread>

#include "editor_events.h"

namespace editor_test {

// Runs a shell command in a thread while the event loop runs; its output.
inline std::string runWhilePumping(const std::string& command, double timeout = 5.0) {
  std::string output;
  bool done = false;
  std::thread worker([&] {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe) {
      char chunk[256];
      size_t n;
      while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
      pclose(pipe);
    }
    done = true;
  });
  pumpUntil([&] { return done; }, timeout);
  worker.join();
  return output;
}

// which: "clipboard" or "primary".
inline std::string readXSelection(const char* which) {
  return runWhilePumping(std::string("timeout 5 xclip -o -selection ") + which + " 2>/dev/null");
}

// Another program takes the selection and offers the text. xclip serves it
// until someone else takes the selection: takeBack() ends it.
inline void offerFromOtherProgram(const char* which, const std::string& text) {
  std::string cmd = "printf '%s' '" + text + "' | xclip -i -selection " + std::string(which) + " >/dev/null 2>&1";
  runWhilePumping(cmd);
  pump(0.1);
}

// Takes both selections back, which makes any xclip still serving exit.
inline void takeBack() {
  Fl::copy("", 0, 0);
  Fl::copy("", 0, 1);
  pump(0.2);
}

}  // namespace editor_test

#endif

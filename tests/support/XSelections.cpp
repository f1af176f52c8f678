/*
 * Reading and offering a selection both build an xclip command for one runner, which pumps events
 * on the calling thread while a worker collects the output.
 */
#include "XSelections.h"

#include <FL/Fl.H>

#include <atomic>
#include <cstdio>
#include <thread>

#include "EventSynth.h"

namespace synth {

std::string runWhilePumping(const std::string& command, double timeout) {
  std::string output;
  std::atomic<bool> done{false};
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
  pumpUntil([&] { return done.load(); }, timeout);
  // The worker appends to output by reference, so it must end before the return, even after a
  // timeout.
  worker.join();
  return output;
}

std::string readXSelection(const char* which) {
  return runWhilePumping(std::string("timeout 5 xclip -o -selection ") + which + " 2>/dev/null");
}

void offerFromOtherProgram(const char* which, const std::string& text) {
  std::string cmd = "printf '%s' '" + text + "' | xclip -i -selection " + std::string(which) +
                    " >/dev/null 2>&1";
  runWhilePumping(cmd);
  pump(0.1);
}

void takeBack() {
  // Destination 0 is the primary selection, 1 the clipboard.
  Fl::copy("", 0, 0);
  Fl::copy("", 0, 1);
  pump(0.2);
}

}  // namespace synth

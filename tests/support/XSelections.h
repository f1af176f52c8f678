#ifndef TAVLEN_TESTS_SUPPORT_XSELECTIONS_H
#define TAVLEN_TESTS_SUPPORT_XSELECTIONS_H

// The X selections seen from a second process (xclip). The toolkit answers
// selection requests from its event loop, so the event loop keeps running
// while xclip waits for the answer.

#include <string>

namespace synth {

// Runs a shell command in a thread while the event loop runs; its output.
std::string runWhilePumping(const std::string& command, double timeout = 5.0);

// which: "clipboard" or "primary".
std::string readXSelection(const char* which);

// Another program takes the selection and offers the text. xclip serves it
// until someone else takes the selection: takeBack() ends it.
void offerFromOtherProgram(const char* which, const std::string& text);

// Takes both selections back, which makes any xclip still serving exit.
void takeBack();

}  // namespace synth

#endif  // TAVLEN_TESTS_SUPPORT_XSELECTIONS_H

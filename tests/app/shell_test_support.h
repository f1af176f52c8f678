// Builds the program's windows the way start-up does and feeds them events
// through the shared synthesiser (tests/support/EventSynth.h), so clicks and
// keys reach the widgets along the same path as real X input.
#ifndef TAVLEN_TESTS_APP_SHELL_TEST_SUPPORT_H
#define TAVLEN_TESTS_APP_SHELL_TEST_SUPPORT_H

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "app/gui.h"
#include "tests/support/EventSynth.h"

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
  rhymesTopTextBuf->text("");
  rhymesBottomTextBuf->text("");
  ReplaceDocumentTextsQuietly("", "");
  free(currentFileName);
  currentFileName = nullptr;
  SetDocumentChanged(false);
  ParodyLyricsEditor->insert_position(0);
  OriginalLyricsEditor->insert_position(0);
}

// A scratch folder that stands for the program's folder while the object
// lives: appPath points at it, and its config/ folder is where the
// program writes settings.conf, config.dat and the word list, so a test
// reads what the program wrote and leaves the user's own alone. Removed
// with what it holds, and appPath given back, when the object goes.
class ScratchProgramFolder {
public:
  // The folder is /tmp/tavlen_NAME_XXXXXX.
  explicit ScratchProgramFolder(const std::string& name) : savedAppPath_(appPath) {
    std::string pattern = "/tmp/tavlen_" + name + "_XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr || mkdir((pattern + "/config").c_str(), 0755) != 0 ||
        pattern.size() >= sizeof appPath) {
      perror(("no scratch program folder " + pattern).c_str());
      abort();
    }
    path_ = pattern;
    snprintf(appPath, sizeof appPath, "%s", path_.c_str());
  }
  ~ScratchProgramFolder() {
    snprintf(appPath, sizeof appPath, "%s", savedAppPath_.c_str());
    EXPECT_EQ(system(("rm -rf '" + path_ + "'").c_str()), 0);
  }
  ScratchProgramFolder(const ScratchProgramFolder&) = delete;
  ScratchProgramFolder& operator=(const ScratchProgramFolder&) = delete;

  const std::string& Dir() const { return path_; }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string savedAppPath_;
  std::string path_;
};

// Lets the event loop run the work left for idle time (the stress marks,
// spelling underlines and column rows of lines not shown) until none is left.
inline void RunIdleWork() {
  while (StressMarksWaiting() || SpellingMarksWaiting() || SyllableRowsWaiting()) Fl::wait(0);
}

// Lines of lyrics, numbered so that no two are alike.
inline std::string NumberedLines(int n) {
  std::string out;
  for (int i = 1; i <= n; i++) out += "line " + std::to_string(i) + " of the song\n";
  return out;
}

inline std::string Text(Fl_Text_Buffer* buf) {
  char* t = buf->text();
  std::string s(t);
  free(t);
  return s;
}

// Where two texts of styles part, for a failure message.
inline std::string WhereStylesDiffer(const std::string& kept, const std::string& rebuilt) {
  size_t at = 0;
  while (at < kept.size() && at < rebuilt.size() && kept[at] == rebuilt[at]) ++at;
  return "at byte " + std::to_string(at) + " of " + std::to_string(kept.size()) + " kept, " +
         std::to_string(rebuilt.size()) + " rebuilt: '" + kept.substr(at, 40) + "' against '" +
         rebuilt.substr(at, 40) + "'";
}

// Both lyrics texts' styles (stress marks, underlines) equal those a rebuild
// by `rebuild` makes from nothing, idle work included.
inline ::testing::AssertionResult StylesEqualARebuild(void (*rebuild)()) {
  const std::string original = Text(originalStyleBuf), parody = Text(parodyStyleBuf);
  originalStyleBuf->text("");
  parodyStyleBuf->text("");
  rebuild();
  RunIdleWork();
  for (const auto& [name, kept, now] : {std::make_tuple("original", original, Text(originalStyleBuf)),
                                        std::make_tuple("parody", parody, Text(parodyStyleBuf))}) {
    if (kept != now) return ::testing::AssertionFailure() << "the " << name << "'s styles differ " << WhereStylesDiffer(kept, now);
  }
  return ::testing::AssertionSuccess();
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

// The shell's gestures in the main window, made by the shared synthesiser.
inline void Click(int x, int y) { synth::click(MainAppWindow, x, y); }

inline void ClickWidget(Fl_Widget* w) { synth::clickWidget(w); }

// Window coordinates of the middle of character pos in a display.
inline void CharPoint(Fl_Text_Display_2* d, int pos, int* x, int* y) {
  d->position_to_xy(pos, x, y);
  *x += 3;
  *y += 7;
}

// A click on the character at pos, as a first click (not joining an earlier
// click there).
inline void ClickAt(Fl_Text_Display_2* d, int pos) {
  int x, y;
  CharPoint(d, pos, &x, &y);
  synth::endClickSeries();
  synth::click(MainAppWindow, x, y);
}

// A double-click on the character at pos.
inline void DoubleClickAt(Fl_Text_Display_2* d, int pos) {
  int x, y;
  CharPoint(d, pos, &x, &y);
  synth::endClickSeries();
  synth::click(MainAppWindow, x, y, 2);
}

// Selects characters from .. to - 1 as the hand does: a press at the left
// edge of the first, a drag onto the last (a drag takes the character under
// the pointer along), a release.
inline void DragSelect(Fl_Text_Display_2* d, int from, int to) {
  int x0, y0, x1, y1;
  CharPoint(d, from, &x0, &y0);
  CharPoint(d, to - 1, &x1, &y1);
  synth::dragAlong(MainAppWindow, x0 - 2, y0, x1, y1);
}

// Turns the mouse wheel over the middle of a widget by some notches.
inline void Wheel(Fl_Widget* over, int notches) {
  synth::wheel(MainAppWindow, over->x() + over->w() / 2, over->y() + over->h() / 2, notches);
}

// A key press delivered to the focused widget, as the X event handler does;
// state holds the modifiers (FL_CTRL, FL_SHIFT).
inline void Key(Fl_Widget* focus, int key, const char* text, int state = 0) {
  Fl::focus(focus);
  synth::pressKey(MainAppWindow, synth::Key{key, state, text});
}

// Types printable characters and Enter for '\n'.
inline void Type(Fl_Widget* focus, const char* s) {
  Fl::focus(focus);
  synth::typeText(MainAppWindow, s);
}

// Puts text on the clipboard and pastes it with Ctrl+V: one edit, however
// many lines it holds.
inline void Paste(Fl_Widget* focus, const std::string& text) {
  Fl::copy(text.data(), static_cast<int>(text.size()), 1);
  Key(focus, 'v', "\x16", FL_CTRL);
  Fl::wait(0.01);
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

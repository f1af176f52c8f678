// What the shell benchmarks share: lyrics of any length and the program's
// main window, built once and shown (they run under an X server, from the
// repository root, where the dictionary is).
#ifndef TAVLEN_BENCH_APP_BENCH_SUPPORT_H
#define TAVLEN_BENCH_APP_BENCH_SUPPORT_H

#include <FL/Fl.H>
#include <FL/x.H>

#include <cstring>
#include <string>

#include "app/gui.h"

namespace appbench {

// Lines of lyrics in stanzas of four; the parody's start three lines later,
// so the two differ line by line. Without stanzas the blank lines are left
// out and the whole text is one stanza.
inline std::string Lyrics(int lines, bool parody, bool stanzas = true) {
  static const char* const kLines[] = {
      "Yesterday I wandered down the river to the sea",
      "and the morning light was singing softly back to me",
      "every little window on the hillside burning gold",
      "all the stories that my grandmother had ever told",
      "",
      "Oh the trains go rolling through the valley in the rain",
      "and I count the hours till I see your face again",
      "don't you worry, darling, I'll be coming home tonight",
      "with a pocket full of stardust and a heart that's light",
  };
  const int n = sizeof(kLines) / sizeof(kLines[0]);
  std::string text;
  for (int i = 0, k = 0; i < lines; k++) {
    const char* line = kLines[(k + (parody ? 3 : 0)) % n];
    if (!stanzas && line[0] == '\0') continue;
    text += line;
    text += '\n';
    i++;
  }
  return text;
}

inline void BuildOnce() {
  static bool built = false;
  if (built) return;
  built = true;
  CreateTextBuffers();
  make_main_window();
  MainAppWindow->show();
  LoadDictionary();
  Fl::wait(0.1);
}

// Both texts replaced quietly and the column and marks rebuilt once, as a
// document read does.
inline void LoadLyrics(const std::string& original, const std::string& parody) {
  ReplaceDocumentTextsQuietly(original, parody);
}

// A key as the toolkit's dispatch delivers it from X to the focused widget.
inline void SendKey(int key, const char* text) {
  static char buffer[8];
  strcpy(buffer, text);
  Fl::e_keysym = key;
  Fl::e_original_keysym = key;
  Fl::e_state = 0;
  Fl::e_text = buffer;
  Fl::e_length = static_cast<int>(strlen(buffer));
  Fl::handle(FL_KEYBOARD, MainAppWindow);
}

// Everything damaged drawn, and the X server done drawing it.
inline void Repaint() {
  Fl::flush();
  XSync(fl_display, False);
}

}  // namespace appbench

#endif

// LyricsLines: where the lines of the two lyrics texts start, kept in step
// with their edits, and each edit told in lines once (a RowEdit) for all
// that follow the texts line by line: the syllable column's rows and
// letters (SyllableRows) and the stress marks. Each of those has a rebuild
// and an edit entry, and the shell hands them this edit
// (gui_syllables.cpp), so none of them counts line feeds again.
#ifndef TAVLEN_APP_LYRICSLINES_H
#define TAVLEN_APP_LYRICSLINES_H

#include <FL/Fl_Text_Buffer.H>

#include "app/LineFinder.h"
#include "formats/RowEdit.h"

class LyricsLines {
public:
  enum Text { kOriginal, kParody };

  LyricsLines(Fl_Text_Buffer* original, Fl_Text_Buffer* parody);

  bool Holds(const Fl_Text_Buffer* original, const Fl_Text_Buffer* parody) const {
    return buffers_[kOriginal] == original && buffers_[kParody] == parody;
  }
  Fl_Text_Buffer* Buffer(Text text) const { return buffers_[text]; }
  // Line numbers and starts of a text, cheap near its last edit.
  LineFinder& Of(Text text) { return finders_[text]; }

  // From a lyrics buffer's modify callback, before anything asks for a
  // line: the edit in lines, the finder brought up to date.
  RowEdit Edited(Text text, int pos, int nInserted, int nDeleted, const char* deletedText);
  // Both texts were replaced without the modify callbacks, or are read
  // anew: nothing known of their lines holds.
  void Reread();

private:
  Fl_Text_Buffer* buffers_[2];
  LineFinder finders_[2];
};

#endif

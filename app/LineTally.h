// LineTally: the syllables of a text's long lines, kept in stretches of
// about a kilobyte that begin and end between words. A line's count is a
// sum over its words, so the stretches that cover a line add up to its
// count. An edit reads again only the stretches it touched, with the words
// around it, so a long line that a key changes, or a Return or a paste
// splits, or a Backspace joins, is counted without being read whole.
#ifndef TAVLEN_APP_LINETALLY_H
#define TAVLEN_APP_LINETALLY_H

#include <FL/Fl_Text_Buffer.H>

#include <optional>
#include <string_view>
#include <vector>

#include "rhyme/RhymeDictionary.h"

class LineTally {
public:
  // Shorter lines are read whole (that costs little) and not kept.
  static constexpr int kLongLine = 4096;

  LineTally(RhymeDictionary& dictionary, const Fl_Text_Buffer* text) : dictionary_(dictionary), text_(text) {}

  // The syllables of one line, counted in full however long it is.
  static int CountSyllables(RhymeDictionary& dictionary, const char* line);

  // The text was read anew, or its edits were not told.
  void Forget() { stretches_.clear(); }

  // The syllables of the line at start, read whole as line (ended by a
  // NUL); a long line's stretches are kept.
  int CountLine(int start, std::string_view line);

  // From the text's modify callback, for every edit: stretches after it
  // move, and those it touched are read again with the words around it,
  // widened to whole lines where a line's end is near.
  void Edited(int pos, int nInserted, int nDeleted);

  // The syllables of the line start..end-1 when stretches cover all of it.
  std::optional<int> CountOf(int start, int end) const;

private:
  struct Stretch {
    int start;
    int end;
    int count;
  };
  typedef std::vector<Stretch>::iterator Place;
  // Cuts part of a line, found at start in the text, into stretches put in
  // order at place; the place after them.
  Place AddStretches(Place place, int start, std::string_view part);
  // The stretches that overlap or touch from..to.
  Place FirstTouching(int from);
  Place AfterTouching(int to);
  // An edit's reach widened to the line's start or end when within a long
  // line's length, so that a short line joined to a long one is covered.
  int WidenToLineStart(int from) const;
  int WidenToLineEnd(int to) const;

  RhymeDictionary& dictionary_;
  const Fl_Text_Buffer* text_;
  std::vector<Stretch> stretches_;   // in order, none overlapping, each inside one line
};

#endif

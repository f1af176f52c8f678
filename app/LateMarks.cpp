/*
 * Makes waiting marks from two sides: MakeShown takes the lines an editor displays, and an FLTK
 * idle callback takes a block from the first late line on. Both can advance the start kept in
 * late_, and RunInIdleTimeIfWaiting adds or removes the callback to match.
 */
#include "app/LateMarks.h"

#include <FL/Fl.H>

#include <algorithm>

#include "app/gui.h"

LateMarks::LateMarks(int linesPerIdleTurn, CanMake canMake, MakeLines makeLines)
    : linesPerIdleTurn_(linesPerIdleTurn), canMake_(canMake), makeLines_(makeLines) {}

// FLTK holds the raw this pointer, so a callback left registered would run on a destroyed object.
LateMarks::~LateMarks() { Fl::remove_idle(IdleTurn, this); }

void LateMarks::Reset() {
  ForgetMadeRows();
  for (bool parody : {false, true}) late_[parody].Reset(LyricsText(parody).text);
  RunInIdleTimeIfWaiting();
}

void LateMarks::Clear() {
  ForgetMadeRows();
  for (LateLines& l : late_) l.Clear();
  RunInIdleTimeIfWaiting();
}

void LateMarks::RemakeAll() {
  Reset();
  for (bool parody : {false, true}) late_[parody].LateFrom(0);
  MakeShown(false);
  MakeShown(true);
  RunInIdleTimeIfWaiting();
}

void LateMarks::LateFrom(bool parody, int line) {
  ForgetMadeRows();
  late_[parody].LateFrom(line);
  RunInIdleTimeIfWaiting();
}

void LateMarks::Edited(bool parody, const RowEdit& edit, int pos, int nInserted, int nDeleted) {
  ForgetMadeRows();
  // An edit moves a late start but neither sets nor clears one, so the idle callback needs no
  // change here.
  late_[parody].Edited(LyricsText(parody).text, edit, pos, nInserted, nDeleted);
}

void LateMarks::MakeShown(bool parody) {
  LateLines& l = late_[parody];
  const StyledText t = LyricsText(parody);
  if (!l.Waiting() || !t.editor || !canMake_(parody)) return;
  const int top = t.editor->getTopLineNumber() - 1;
  const int end = top + t.editor->getVisibleLineCount();
  const int first = std::max(top, l.From());
  MadeRows& made = madeRows_[parody];
  if (first >= end || (made.first == first && made.end == end)) return;
  makeLines_(parody, first, end, LinesOf(parody), LinesOf(!parody));
  if (l.From() < top) {
    made = {first, end};
    return;
  }
  l.MadeBefore(end, t.text);
  RunInIdleTimeIfWaiting();
}

void LateMarks::RunInIdleTimeIfWaiting() {
  if (!Waiting()) {
    // The has_idle test below matters because FLTK would run a callback added twice two times a
    // turn.
    Fl::remove_idle(IdleTurn, this);
  } else if (!Fl::has_idle(IdleTurn, this)) {
    Fl::add_idle(IdleTurn, this);
  }
}

void LateMarks::IdleTurn(void* self) { static_cast<LateMarks*>(self)->MakeSomeLate(); }

// One turn makes some lines of the first text that has late ones; the idle
// work walks them with line starts of its own (LateLines::IdleLines).
void LateMarks::MakeSomeLate() {
  for (bool parody : {false, true}) {
    LateLines& l = late_[parody];
    if (!l.Waiting()) continue;
    if (!canMake_(parody)) {
      // Left waiting, this text would keep the idle callback running with nothing it could make.
      l.Clear();
      continue;
    }
    Fl_Text_Buffer* text = LyricsText(parody).text;
    const int end = l.From() + linesPerIdleTurn_;
    makeLines_(parody, l.From(), end, l.IdleLines(text), late_[!parody].IdleLines(LyricsText(!parody).text));
    l.MadeBefore(end, text);
    break;
  }
  RunInIdleTimeIfWaiting();
}

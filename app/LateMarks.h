// LateMarks: the marks of one feature (stress, spelling) that wait, in both
// lyrics texts. A document just read, or an edit whose effect reaches far
// (a Return moves every parody line below it beside another line of the
// original), leaves lines late (LateLines) rather than making them all at
// once: the lines an editor shows are made before the next key, or as soon
// as they are scrolled into view; the rest in idle time, some lines a turn.
// Until then a late line keeps the styles it had, which no one sees. The
// feature gives how its marks are made; this owns when.
#ifndef TAVLEN_APP_LATEMARKS_H
#define TAVLEN_APP_LATEMARKS_H

#include "app/LateLines.h"
#include "app/LineFinder.h"
#include "formats/RowEdit.h"

class LateMarks {
public:
  // Whether the feature's marks can be made in a text now (its styles
  // follow the text, the feature is on); else the late lines are dropped,
  // left to the rebuild that follows.
  typedef bool (*CanMake)(bool parody);
  // Makes the marks of lines first..end-1 of a text (first < end) as they
  // are now, with the line starts of that text and of the other one.
  typedef void (*MakeLines)(bool parody, int first, int end, LineFinder& mine, LineFinder& theirs);

  LateMarks(int linesPerIdleTurn, CanMake canMake, MakeLines makeLines);
  ~LateMarks();
  LateMarks(const LateMarks&) = delete;
  LateMarks& operator=(const LateMarks&) = delete;

  // Both texts were replaced without their modify callbacks: nothing is
  // late, nothing known of their lines holds.
  void Reset();
  // Nothing is late (the texts were filled quietly; a rebuild follows).
  void Clear();
  // Every line of both texts is late, those shown made now: a rebuild.
  void RemakeAll();
  // Lines of one text from line on are late too.
  void LateFrom(bool parody, int line);
  // An edit of one text: its late lines below the edit move with it.
  void Edited(bool parody, const RowEdit& edit, int pos, int nInserted, int nDeleted);
  // The late lines an editor shows are made now. When the late ones start
  // among them, every line to the shown ones' end counts as made, so the
  // next key does not make them again; when they start above, the shown
  // rows are remembered as made until the next edit or change of what is
  // late, so that a drawing of the same rows does not make them again.
  void MakeShown(bool parody);
  bool Waiting() const { return late_[0].Waiting() || late_[1].Waiting(); }

private:
  void RunInIdleTimeIfWaiting();
  static void IdleTurn(void* self);
  void MakeSomeLate();

  // Per text, the shown lines first..end-1 made while late lines above
  // them still wait; first == end when none are.
  struct MadeRows {
    int first = 0;
    int end = 0;
  };
  void ForgetMadeRows() { madeRows_[0] = madeRows_[1] = MadeRows(); }

  const int linesPerIdleTurn_;
  const CanMake canMake_;
  const MakeLines makeLines_;
  LateLines late_[2];
  MadeRows madeRows_[2];
};

#endif

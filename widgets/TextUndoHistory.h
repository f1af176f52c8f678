#ifndef TAVLEN_WIDGETS_TEXTUNDOHISTORY_H
#define TAVLEN_WIDGETS_TEXTUNDOHISTORY_H

// The undo and redo history of one text buffer.
//
// The toolkit's Fl_Text_Buffer keeps one single-level undo record for all its
// buffers, so an edit in one text takes the undo away from another. A history
// listens to its own buffer's modify callback, switches the buffer's own
// recording off, and keeps a list of steps. A step is one replacement: the
// text `removed` at `pos` became `inserted` (either may be empty). Undo puts
// `removed` back, redo puts `inserted` back; a new edit after an undo drops
// the steps that could have been redone.
//
// Grouping: an edit joins the last step when the step is still open and
// - it inserts right where the step's inserted text ends (a typing run), but
//   not a word's first character after a space, tab or line break, so that
//   "roses are" is undone as "are", then "roses ";
// - or it deletes right before or right at a step that so far only deleted
//   (a Backspace or Delete run), or inserts where such a step deleted (typing
//   over a selection, a paste over a selection).
// A pause longer than kTypingPause, closeStep() (the editor calls it for a
// cursor move, a click, a cut, a paste and a drop), undo, redo and clear()
// close the step, so the next edit starts a new one.
//
// Memory: the text of all steps is bounded by memoryLimit() (10 MB unless
// set); the oldest steps are dropped first. The newest step is kept even
// when it alone is larger, so the last edit can always be undone.

#include <FL/Fl_Text_Buffer.H>

#include <cstddef>
#include <deque>
#include <string>

class TextUndoHistory {
public:
  // Seconds without an edit after which typing starts a new step.
  static constexpr double kTypingPause = 1.0;
  static constexpr size_t kDefaultMemoryLimit = 10u * 1024u * 1024u;
  typedef double (*Clock)();  // seconds, from any fixed origin

  explicit TextUndoHistory(Fl_Text_Buffer* buffer);
  ~TextUndoHistory();

  TextUndoHistory(const TextUndoHistory&) = delete;
  TextUndoHistory& operator=(const TextUndoHistory&) = delete;

  // Reverts the newest step (undo) or re-applies the step undone last (redo).
  // Returns 1 and sets *cursorPos (if not null) to where the insert position
  // belongs afterwards: after the text put back. 0 when there is nothing to
  // do, leaving *cursorPos alone.
  int undo(int* cursorPos);
  int redo(int* cursorPos);
  bool canUndo() const { return mApplied > 0; }
  bool canRedo() const { return mApplied < mSteps.size(); }

  // The next edit starts a step of its own.
  void closeStep() { mOpen = false; }
  // Forgets every step, e.g. when the buffer gets another document.
  void clear();

  void memoryLimit(size_t bytes);
  size_t memoryLimit() const { return mMemoryLimit; }
  // Bytes held for the steps: their texts and their bookkeeping.
  size_t memoryUsed() const { return mMemoryUsed; }
  size_t stepCount() const { return mSteps.size(); }

  // Which history undid most recently: a larger value is more recent; 0 for
  // one that never undid.
  unsigned long lastUndoOrder() const { return mLastUndoOrder; }

  void clock(Clock now) { mClock = now; }
  Fl_Text_Buffer* buffer() const { return mBuffer; }

private:
  struct Step {
    int pos;
    std::string removed;
    std::string inserted;
  };

  static void modifiedCb(int pos, int nInserted, int nDeleted, int nRestyled,
                         const char* deletedText, void* arg);
  void record(int pos, const char* removed, int nRemoved, int nInserted);
  bool joinLastStep(int pos, const std::string& removed, const std::string& inserted);
  void dropRedoSteps();
  void dropOldestStepsOverLimit();
  static size_t stepBytes(const Step& s);
  // Replaces the text at pos of `from` by `to`; the cursor goes after `to`.
  void applyReplacement(int pos, const std::string& from, const std::string& to, int* cursorPos);

  Fl_Text_Buffer* mBuffer;
  std::deque<Step> mSteps;
  size_t mApplied = 0;     // steps [0, mApplied) can be undone, the rest redone
  bool mOpen = false;      // the newest step may take the next edit
  double mLastEditTime = 0.0;
  size_t mMemoryLimit = kDefaultMemoryLimit;
  size_t mMemoryUsed = 0;
  unsigned long mLastUndoOrder = 0;
  Clock mClock;
  bool mApplying = false;  // our own undo or redo is editing the buffer
};

#endif

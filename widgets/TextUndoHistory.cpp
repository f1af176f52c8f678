#include "widgets/TextUndoHistory.h"

#include <chrono>
#include <cstdlib>

namespace {

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Typing "roses are": the 'a' after the space begins a new word.
bool BeginsWord(const std::string& before, const std::string& typed) {
  return !before.empty() && IsSpace(before.back()) && !typed.empty() && !IsSpace(typed[0]);
}

// Orders undos across all histories, so the shell can tell which pane undid
// last.
unsigned long undoCounter = 0;

}  // namespace

TextUndoHistory::TextUndoHistory(Fl_Text_Buffer* buffer) : mBuffer(buffer), mClock(SteadySeconds) {
  // Left on, the buffer would keep writing into the toolkit's shared record.
  mBuffer->canUndo(0);
  mBuffer->add_modify_callback(modifiedCb, this);
}

TextUndoHistory::~TextUndoHistory() {
  mBuffer->remove_modify_callback(modifiedCb, this);
}

void TextUndoHistory::clear() {
  mSteps.clear();
  mApplied = 0;
  mOpen = false;
  mMemoryUsed = 0;
}

void TextUndoHistory::memoryLimit(size_t bytes) {
  mMemoryLimit = bytes;
  dropOldestStepsOverLimit();
}

size_t TextUndoHistory::stepBytes(const Step& s) {
  return sizeof(Step) + s.removed.size() + s.inserted.size();
}

// A replace arrives as one call with both counts: the deletion and the insert
// at the same place, which is one step.
void TextUndoHistory::modifiedCb(int pos, int nInserted, int nDeleted, int,
                                 const char* deletedText, void* arg) {
  TextUndoHistory* self = static_cast<TextUndoHistory*>(arg);
  if (self->mApplying) return;
  if (nInserted <= 0 && nDeleted <= 0) return;
  if (nDeleted > 0 && deletedText == nullptr) {
    // Without the deleted text nothing before this edit can be restored.
    self->clear();
    return;
  }
  self->record(pos, deletedText, nDeleted, nInserted);
}

void TextUndoHistory::record(int pos, const char* removed, int nRemoved, int nInserted) {
  std::string removedText;
  if (nRemoved > 0) removedText.assign(removed, static_cast<size_t>(nRemoved));
  std::string insertedText;
  if (nInserted > 0) {
    char* text = mBuffer->text_range(pos, pos + nInserted);
    insertedText.assign(text, static_cast<size_t>(nInserted));
    free(text);
  }
  const double now = mClock();
  const bool paused = now - mLastEditTime > kTypingPause;
  mLastEditTime = now;

  dropRedoSteps();
  if (mOpen && !paused && !mSteps.empty() && joinLastStep(pos, removedText, insertedText)) {
    dropOldestStepsOverLimit();
    return;
  }
  mSteps.push_back(Step{pos, std::move(removedText), std::move(insertedText)});
  mMemoryUsed += stepBytes(mSteps.back());
  mApplied = mSteps.size();
  mOpen = true;
  dropOldestStepsOverLimit();
}

bool TextUndoHistory::joinLastStep(int pos, const std::string& removed,
                                   const std::string& inserted) {
  Step& last = mSteps.back();
  const size_t before = stepBytes(last);
  const int insertedEnd = last.pos + static_cast<int>(last.inserted.size());
  if (last.inserted.empty()) {
    // A step that so far only deleted.
    if (!inserted.empty() || pos == last.pos) {
      if (pos != last.pos) return false;
      last.removed += removed;  // Delete again, or typing over the deletion
      last.inserted = inserted;
    } else if (pos + static_cast<int>(removed.size()) == last.pos) {
      last.removed.insert(0, removed);  // Backspace again
      last.pos = pos;
    } else {
      return false;
    }
  } else {
    // A typing run (overstrike replaces as it types).
    if (inserted.empty() || pos != insertedEnd || BeginsWord(last.inserted, inserted)) return false;
    last.removed += removed;
    last.inserted += inserted;
  }
  mMemoryUsed += stepBytes(last) - before;
  return true;
}

void TextUndoHistory::dropRedoSteps() {
  while (mSteps.size() > mApplied) {
    mMemoryUsed -= stepBytes(mSteps.back());
    mSteps.pop_back();
  }
}

void TextUndoHistory::dropOldestStepsOverLimit() {
  while (mMemoryUsed > mMemoryLimit && mSteps.size() > 1) {
    mMemoryUsed -= stepBytes(mSteps.front());
    mSteps.pop_front();
    if (mApplied > 0) mApplied--;
  }
}

void TextUndoHistory::applyReplacement(int pos, const std::string& from, const std::string& to,
                                       int* cursorPos) {
  // The buffer calls us back while it changes; that is not an edit to record.
  mApplying = true;
  mBuffer->replace(pos, pos + static_cast<int>(from.size()), to.c_str());
  mApplying = false;
  mOpen = false;
  if (cursorPos) *cursorPos = pos + static_cast<int>(to.size());
}

int TextUndoHistory::undo(int* cursorPos) {
  if (!canUndo()) return 0;
  const Step& s = mSteps[mApplied - 1];
  mApplied--;
  mLastUndoOrder = ++undoCounter;
  applyReplacement(s.pos, s.inserted, s.removed, cursorPos);
  return 1;
}

int TextUndoHistory::redo(int* cursorPos) {
  if (!canRedo()) return 0;
  const Step& s = mSteps[mApplied];
  mApplied++;
  applyReplacement(s.pos, s.removed, s.inserted, cursorPos);
  return 1;
}

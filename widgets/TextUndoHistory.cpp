#include "widgets/TextUndoHistory.h"

#include <cstdlib>

TextUndoHistory::TextUndoHistory(Fl_Text_Buffer* buffer) : mBuffer(buffer) {
  // Left on, the buffer would keep writing into the toolkit's shared record.
  mBuffer->canUndo(0);
  mBuffer->add_modify_callback(modifiedCb, this);
}

TextUndoHistory::~TextUndoHistory() {
  mBuffer->remove_modify_callback(modifiedCb, this);
}

void TextUndoHistory::clear() {
  mAt = 0;
  mInserted = 0;
  mCut = 0;
  mInsertReplaces = 0;
  mCutText.clear();
}

// A replace arrives as one call with both counts; it is the deletion followed
// by the insert at the same place, which makes the insert carry the deletion.
void TextUndoHistory::modifiedCb(int pos, int nInserted, int nDeleted, int,
                                 const char* deletedText, void* arg) {
  TextUndoHistory* self = static_cast<TextUndoHistory*>(arg);
  if (self->mUndoing) return;
  if (nDeleted > 0) {
    if (deletedText == nullptr) {
      // Without the deleted text nothing before this edit can be restored.
      self->clear();
    } else {
      self->recordRemove(pos, deletedText, nDeleted);
    }
  }
  if (nInserted > 0) self->recordInsert(pos, nInserted);
}

void TextUndoHistory::recordRemove(int start, const char* text, int length) {
  if (mCut > 0 && mAt == start + length) {
    // Backspace again: the newly deleted text lies in front of the old.
    mCutText.insert(0, text, static_cast<size_t>(length));
    mCut += length;
  } else {
    mCutText.assign(text, static_cast<size_t>(length));
    mCut = length;
  }
  mAt = start;
  mInserted = 0;
  mInsertReplaces = 0;
}

void TextUndoHistory::recordInsert(int pos, int length) {
  if (mInserted > 0 && mAt == pos) {
    mInserted += length;
  } else {
    // Right where text was just deleted, the insert replaces that text.
    mInsertReplaces = (mCut > 0 && mAt == pos) ? mCut : 0;
    mInserted = length;
  }
  mAt = pos + length;
  mCut = 0;
}

int TextUndoHistory::undo(int* cursorPos) {
  if (!canUndo()) return 0;
  const int start = mAt - mInserted;
  const int end = mAt;
  int cursor;
  // The buffer calls us back while it changes; the new record is set below
  // instead, so it does not depend on where our callback runs among the
  // buffer's others.
  mUndoing = true;
  if (mInserted > 0) {
    char* inserted = mBuffer->text_range(start, end);
    std::string removed(inserted);
    free(inserted);
    if (mInsertReplaces > 0) {
      std::string restore = mCutText.substr(0, static_cast<size_t>(mInsertReplaces));
      mBuffer->replace(start, end, restore.c_str());
      cursor = start + static_cast<int>(restore.size());
      // Undoing this replace again puts the insert back.
      mInsertReplaces = static_cast<int>(removed.size());
      mInserted = static_cast<int>(restore.size());
      mAt = cursor;
      mCut = 0;
    } else {
      mBuffer->remove(start, end);
      cursor = start;
      mCut = static_cast<int>(removed.size());
      mInserted = 0;
      mInsertReplaces = 0;
      mAt = start;
    }
    mCutText = removed;
  } else {
    std::string restore = mCutText;
    mBuffer->insert(mAt, restore.c_str());
    cursor = mAt + mCut;
    // The restored text is an insert like any typed one: Undo removes it
    // again, and typing right after it joins it.
    mInserted = mCut;
    mInsertReplaces = 0;
    mCut = 0;
    mAt = cursor;
  }
  mUndoing = false;
  if (cursorPos) *cursorPos = cursor;
  return 1;
}

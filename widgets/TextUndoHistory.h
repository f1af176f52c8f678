#ifndef TAVLEN_WIDGETS_TEXTUNDOHISTORY_H
#define TAVLEN_WIDGETS_TEXTUNDOHISTORY_H

// A single-level undo record that belongs to one text buffer.
//
// The toolkit's Fl_Text_Buffer keeps one undo record for all its buffers, so
// an edit in one text takes the undo away from another, and a deletion in one
// buffer can even leak into another buffer's undo. A history listens to its
// own buffer's modify callback, switches the buffer's own recording off, and
// keeps the record the user expects, per buffer:
// - typing at the end of the last insert joins that insert;
// - a Backspace run (each deletion ending where the last one began) is one
//   deletion;
// - an insert right where the last deletion happened (a replace, or typing
//   over a selection) is undone together with that deletion;
// - undo is itself an edit, so undoing twice redoes.

#include <FL/Fl_Text_Buffer.H>

#include <string>

class TextUndoHistory {
public:
  explicit TextUndoHistory(Fl_Text_Buffer* buffer);
  ~TextUndoHistory();

  TextUndoHistory(const TextUndoHistory&) = delete;
  TextUndoHistory& operator=(const TextUndoHistory&) = delete;

  // Reverts the last recorded edit. Returns 1 and sets *cursorPos (if not
  // null) to where the insert position belongs afterwards; 0 when there is
  // nothing to undo, leaving *cursorPos alone.
  int undo(int* cursorPos);
  // Forgets the record, e.g. when the buffer gets another document.
  void clear();
  bool canUndo() const { return mInserted > 0 || mCut > 0; }

  Fl_Text_Buffer* buffer() const { return mBuffer; }

private:
  static void modifiedCb(int pos, int nInserted, int nDeleted, int nRestyled,
                         const char* deletedText, void* arg);
  void recordRemove(int start, const char* text, int length);
  void recordInsert(int pos, int length);

  Fl_Text_Buffer* mBuffer;
  // Where the last edit ended: the end of the last insert, or the position of
  // the last deletion.
  int mAt = 0;
  int mInserted = 0;        // bytes of the last insert run, ending at mAt
  int mCut = 0;             // bytes of the last deletion run, removed at mAt
  int mInsertReplaces = 0;  // bytes of mCutText that the insert run replaced
  std::string mCutText;     // the deleted (or replaced) text
  bool mUndoing = false;    // our own undo is editing the buffer
};

#endif

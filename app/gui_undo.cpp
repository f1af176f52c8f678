// Undo for the two lyrics texts: one record per buffer (see gui_undo.h).
#include "app/gui_undo.h"

#include "app/gui.h"

TextUndoHistory* originalUndoHistory = nullptr;
TextUndoHistory* parodyUndoHistory = nullptr;

void CreateLyricsUndoHistories() {
  originalUndoHistory = new TextUndoHistory(originalTextBuf);
  parodyUndoHistory = new TextUndoHistory(parodyTextBuf);
}

TextUndoHistory* LyricsUndoHistory(Fl_Text_Buffer* buffer) {
  if (buffer == nullptr) return nullptr;
  if (originalUndoHistory && buffer == originalUndoHistory->buffer()) return originalUndoHistory;
  if (parodyUndoHistory && buffer == parodyUndoHistory->buffer()) return parodyUndoHistory;
  return nullptr;
}

// The editor's own undo key, with the buffer's record in place of the
// toolkit's shared one: the selection is dropped (not deleted) and the
// selection clipboard emptied, and the insert position goes where the undone
// text was.
static int UndoKey(int, Fl_Text_Editor_2* e) {
  e->buffer()->unselect();
  Fl::copy("", 0, 0);
  int pos = e->insert_position();
  TextUndoHistory* history = LyricsUndoHistory(e->buffer());
  int done = history ? history->undo(&pos) : 0;
  e->insert_position(pos);
  e->show_insert_position();
  e->set_changed();
  if (e->when() & FL_WHEN_CHANGED) e->do_callback();
  return done;
}

// Bindings added later are found first, so these take the keys over from the
// default table's.
void BindLyricsUndoKeys(Fl_Text_Editor_2* editor) {
  editor->add_key_binding('z', FL_CTRL, UndoKey);
  editor->add_key_binding('/', FL_CTRL, UndoKey);
}

void ClearLyricsUndo() {
  if (originalUndoHistory) originalUndoHistory->clear();
  if (parodyUndoHistory) parodyUndoHistory->clear();
}

// Undo and redo for the two lyrics texts: one history per buffer (see
// gui_undo.h).
#include "app/gui_undo.h"

#include "app/gui.h"

TextUndoHistory* originalUndoHistory = nullptr;
TextUndoHistory* parodyUndoHistory = nullptr;

void CreateLyricsUndoHistories() {
  originalUndoHistory = new TextUndoHistory(originalTextBuf);
  parodyUndoHistory = new TextUndoHistory(parodyTextBuf);
}

void BindLyricsUndoKeys(Fl_Text_Editor_2* editor) {
  if (editor->buffer() == originalTextBuf) editor->undoHistory(originalUndoHistory);
  if (editor->buffer() == parodyTextBuf) editor->undoHistory(parodyUndoHistory);
  editor->add_key_binding('z', FL_CTRL | FL_SHIFT, Fl_Text_Editor_2::kf_redo);
  editor->add_key_binding('y', FL_CTRL, Fl_Text_Editor_2::kf_redo);
}

void ClearLyricsUndo() {
  if (originalUndoHistory) originalUndoHistory->clear();
  if (parodyUndoHistory) parodyUndoHistory->clear();
}

// The Redo button has no pane of its own, and clicking the Edit tab takes the
// focus from the editors: it redoes what was undone last.
Fl_Text_Editor_2* EditorToRedo() {
  const bool original = originalUndoHistory->canRedo();
  const bool parody = parodyUndoHistory->canRedo();
  if (original && parody) {
    return originalUndoHistory->lastUndoOrder() > parodyUndoHistory->lastUndoOrder()
               ? originalTextEditor
               : parodyTextEditor;
  }
  if (original) return originalTextEditor;
  if (parody) return parodyTextEditor;
  return nullptr;
}

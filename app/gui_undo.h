// Undo for the two lyrics texts. The toolkit keeps one undo record for all
// its buffers, so each lyrics buffer gets a record of its own: the pane's
// Undo button and Ctrl+Z (or Ctrl+/) in its editor revert that pane's last
// edit, whatever was edited in the other pane since.
#ifndef TAVLEN_APP_GUI_UNDO_H
#define TAVLEN_APP_GUI_UNDO_H

#include "widgets/Fl_Text_Editor_2.h"
#include "widgets/TextUndoHistory.h"

extern TextUndoHistory* originalUndoHistory;
extern TextUndoHistory* parodyUndoHistory;

// Start-up, once the lyrics buffers exist: one record per lyrics buffer.
void CreateLyricsUndoHistories();
// The record of a lyrics buffer; null for any other buffer.
TextUndoHistory* LyricsUndoHistory(Fl_Text_Buffer* buffer);
// Makes the editor's undo keys use its buffer's own record.
void BindLyricsUndoKeys(Fl_Text_Editor_2* editor);
// A document was opened, created or loaded: nothing before it can be undone.
void ClearLyricsUndo();

#endif

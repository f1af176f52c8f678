// Undo and redo for the two lyrics texts. The toolkit keeps one undo record
// for all its buffers, so each lyrics buffer gets a history of its own: the
// pane's Undo button and Ctrl+Z (or Ctrl+/) in its editor step back through
// that pane's edits, Ctrl+Shift+Z and Ctrl+Y step forward again, whatever
// was edited in the other pane meanwhile.
#ifndef TAVLEN_APP_GUI_UNDO_H
#define TAVLEN_APP_GUI_UNDO_H

#include "widgets/Fl_Text_Editor_2.h"
#include "widgets/TextUndoHistory.h"

extern TextUndoHistory* originalUndoHistory;
extern TextUndoHistory* parodyUndoHistory;

// Start-up, once the lyrics buffers exist: one history per lyrics buffer.
void CreateLyricsUndoHistories();
// Attaches its buffer's history to the editor and binds the redo keys (the
// undo keys are the editor's own).
void BindLyricsUndoKeys(Fl_Text_Editor_2* editor);
// A document was opened, created or loaded: nothing before it can be undone.
void ClearLyricsUndo();
// The lyrics editor whose history undid last among those that can redo;
// null when neither can.
Fl_Text_Editor_2* EditorToRedo();

#endif

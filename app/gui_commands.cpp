// Editing, view and help commands: the Undo buttons, Cut, Copy, Paste and
// Redo, Sync Scrolling, Help, About and the About window's buttons.
#include "app/gui.h"
#include "app/gui_undo.h"

#include <FL/filename.H>

#include <cstdio>
#include <string>

// Each lyrics editor steps through its own buffer's history (gui_undo.h);
// the buttons do what the keys do, so the insert position shows the change.
void cb_OriginalLyricsUndoButton(Fl_Widget*, void*) {
  Fl_Text_Editor_2::kf_undo(0, originalTextEditor);
}

void cb_ParodyLyricsUndoButton(Fl_Widget*, void*) {
  Fl_Text_Editor_2::kf_undo(0, parodyTextEditor);
}

void cb_EditRedoButton(Fl_Widget*, void*) {
  Fl_Text_Editor_2* editor = EditorToRedo();
  if (editor != nullptr) Fl_Text_Editor_2::kf_redo(0, editor);
}

// Cut and Copy work on the text that holds a selection; selecting in one
// lyrics text clears the other's, so at most one has one.
static Fl_Text_Editor_2* EditorWithSelection() {
  return originalTextBuf->selected() ? originalTextEditor : parodyTextEditor;
}

void cb_EditCutButton(Fl_Widget*, void*) {
  Fl_Text_Editor_2::kf_cut(0, EditorWithSelection());
}

void cb_EditCopyButton(Fl_Widget*, void*) {
  Fl_Text_Editor_2::kf_copy(0, EditorWithSelection());
}

// Paste goes where the user was typing; ribbon buttons never take the focus.
void cb_EditPasteButton(Fl_Widget*, void*) {
  Fl_Widget* focus = Fl::focus();
  if (focus != nullptr && focus == originalTextEditor) {
    Fl_Text_Editor_2::kf_paste(0, originalTextEditor);
  } else if (focus != nullptr && focus == parodyTextEditor) {
    Fl_Text_Editor_2::kf_paste(0, parodyTextEditor);
  }
}

// The editors follow each other's scrollbar; the syllable column needs no
// link of its own, it follows the parody whichever way that moves.
void cb_ViewSyncScrollingButton(Fl_Widget*, void*) {
  // Not a forgotten debugging aid: the trace line is part of the command, and
  // scripts that drive the program read it.
  printf("SyncScrolling() called with syncScrollingOn set to %d\n", syncScrollingOn ? 1 : 0);
  fflush(stdout);
  if (!syncScrollingOn) {
    syncScrollingOn = true;
    ParodyLyricsEditor->scrollMeToo(OriginalLyricsEditor);
    OriginalLyricsEditor->scrollMeToo(ParodyLyricsEditor);
  } else {
    syncScrollingOn = false;
    ParodyLyricsEditor->unScrollMeToo(OriginalLyricsEditor);
    OriginalLyricsEditor->unScrollMeToo(ParodyLyricsEditor);
  }
}

void cb_HelpHelpButton(Fl_Widget*, void*) {
  if (theHelpWindow == nullptr) CreateHelpDialog();
  theHelpWindow->show();
}

void cb_HelpAboutButton(Fl_Widget*, void*) {
  AboutWindow->show();
}

void cb_CloseAboutButton(Fl_Widget*, void*) {
  theAboutWindow->hide();
}

void cb_WebsiteButton(Fl_Widget*, void*) {
  char message[512] = "";
  if (!fl_open_uri(WebsiteButton->label(), message, sizeof message)) {
    std::string text = std::string("Error: ") + message;
    showAlert(text.c_str());
  }
}

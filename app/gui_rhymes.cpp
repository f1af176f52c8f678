// The two rhyme panes: Get Rhymes lists the rhymes of the word selected in
// either lyrics text; Replace puts the text selected in a pane into the parody.

#include "app/gui.h"
#include "app/gui_undo.h"

#include "rhyme/RhymeListing.h"

#include <cstdlib>

// 0 listing shown, 1 nothing selected (the pane keeps its text), 2 the
// selection is not a dictionary word. The selection is looked up exactly as
// it stands: a trailing space or comma makes it no word.
int GetRhymes(Fl_Text_Buffer* pane) {
  Fl_Text_Buffer* source = nullptr;
  if (originalTextBuf->selected()) {
    source = originalTextBuf;
  } else if (parodyTextBuf->selected()) {
    source = parodyTextBuf;
  } else {
    return 1;
  }

  char* selection = source->selection_text();
  const bool isWord = rhymeDictionary.GetWord(selection) != nullptr;
  RhymeListing listing(rhymeDictionary, wordFrequencies);
  char* text = listing.GetPaneText(selection, RhymeListing::Options());
  free(selection);
  pane->text(text);
  free(text);
  return isWord ? 0 : 2;
}

void cb_GetRhymesTopButton(Fl_Widget*, void*) { GetRhymes(rhymesTopTextBuf); }

void cb_GetRhymesBottomButton(Fl_Widget*, void*) { GetRhymes(rhymesBottomTextBuf); }

// The selected text goes in exactly as selected, over the parody's selection
// if it has one, otherwise at the parody's cursor. It is an ordinary edit and
// one undo step of its own.
static void ReplaceFrom(Fl_Text_Buffer* pane) {
  if (!pane->selected()) return;
  char* text = pane->selection_text();
  parodyUndoHistory->closeStep();
  if (parodyTextBuf->selected()) {
    parodyTextBuf->replace_selection(text);
  } else {
    parodyTextEditor->insert(text);
  }
  parodyUndoHistory->closeStep();
  free(text);
}

void cb_ReplaceTopButton(Fl_Widget*, void*) { ReplaceFrom(rhymesTopTextBuf); }

void cb_ReplaceBottomButton(Fl_Widget*, void*) { ReplaceFrom(rhymesBottomTextBuf); }

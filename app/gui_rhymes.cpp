// The two rhyme panes: Get Rhymes lists the rhymes of the word selected in
// either lyrics text; Replace puts the text selected in a pane into the parody.

#include "app/gui.h"
#include "app/gui_undo.h"

#include "rhyme/RhymeListing.h"

#include <cstdlib>
#include <string>

bool DictionaryAvailable() { return rhymeDictionary.GetNumWords() > 0; }

// Short lines: the panes are narrow and do not wrap.
static std::string DictionaryNotice() {
  return std::string("The dictionary ") + RhymeDictionary::kFileName +
         "\nwas not found or is empty:\nno rhymes and no syllable\ncounts without it.\n";
}

// First in a listing the toggles ask to order or extend but cannot: the
// user looks at the pane, not at standard error, which names the file.
static std::string NoFrequenciesNotice() {
  return "No word frequencies: this\nlist has no familiar-first\norder and no near rhymes.\n\n";
}

static std::string LoadingNotice() {
  return "The dictionary is still\nloading: the rhymes\nfollow in a moment.\n";
}

void ShowDictionaryNotice() {
  if (DictionaryAvailable()) return;
  const std::string notice = DictionaryNotice();
  rhymesTopTextBuf->text(notice.c_str());
  rhymesBottomTextBuf->text(notice.c_str());
}

// 0 listing shown, 1 nothing selected (the pane keeps its text), 2 the
// selection is not a dictionary word. The selection is looked up exactly as
// it stands: a trailing space or comma makes it no word.

// Same font and size as the pane's own text; grey is the toolkit's colour
// for what is there but not the point.
const Fl_Text_Display::Style_Table_Entry rhymePaneStyles[2] = {
    {FL_FOREGROUND_COLOR, FL_HELVETICA, FL_NORMAL_SIZE, 0},
    {FL_INACTIVE_COLOR, FL_HELVETICA, FL_NORMAL_SIZE, 0},
};

void CallbackRhymePaneChanged(int pos, int nInserted, int nDeleted, int, const char*, void* arg) {
  Fl_Text_Buffer* style = static_cast<Fl_Text_Buffer*>(arg);
  if (nDeleted > 0) style->remove(pos, pos + nDeleted);
  if (nInserted > 0) style->insert(pos, std::string(static_cast<size_t>(nInserted), 'A').c_str());
}

// What each pane last looked up, so that a toggle can list it again.
static std::string& LastLookupOf(Fl_Text_Buffer* pane) {
  static std::string top, bottom;
  return pane == rhymesTopTextBuf ? top : bottom;
}

// Only Common Words First and Near Rhymes read the word frequencies, so they
// are read when a listing first asks for either: a start without them does
// not carry the table.
void LoadWordFrequenciesOnce() {
  static bool tried = false;
  if (tried) return;
  tried = true;
  WordFrequencies loaded(nullptr);
  wordFrequencies.Swap(loaded);
}

// Fills the pane with the listing of text as the toggles ask; false when
// text is no dictionary word.
static bool ShowListing(Fl_Text_Buffer* pane, const char* text) {
  if (commonWordsFirstOn || nearRhymesOn) LoadWordFrequenciesOnce();
  RhymePaneOptions options;
  options.frequencies = &wordFrequencies;
  options.commonWordsFirst = commonWordsFirstOn;
  options.nearRhymes = nearRhymesOn;
  bool isWord = false;
  std::string marks;
  char* listing = rhymeDictionary.GetRhymesPaneText(text, &isWord, options, &marks);
  std::string paneText = listing;
  free(listing);
  if ((commonWordsFirstOn || nearRhymesOn) && !wordFrequencies.WasFileRead()) {
    const std::string notice = NoFrequenciesNotice();
    paneText.insert(0, notice);
    marks.insert(0, std::string(notice.size(), RhymeListing::kPlainMark));
  }
  pane->text(paneText.c_str());
  for (char& mark : marks) mark = mark == RhymeListing::kUnfamiliarMark ? 'B' : 'A';
  Fl_Text_Buffer* style = pane == rhymesTopTextBuf ? rhymesTopStyleBuf : rhymesBottomStyleBuf;
  style->text(marks.c_str());
  return isWord;
}

int GetRhymes(Fl_Text_Buffer* pane) {
  if (!DictionaryLoading() && !DictionaryAvailable()) {
    pane->text(DictionaryNotice().c_str());
    return 2;
  }
  Fl_Text_Buffer* source = nullptr;
  if (originalTextBuf->selected()) {
    source = originalTextBuf;
  } else if (parodyTextBuf->selected()) {
    source = parodyTextBuf;
  } else {
    return 1;
  }

  char* selection = source->selection_text();
  LastLookupOf(pane) = selection;
  free(selection);
  if (DictionaryLoading()) {
    pane->text(LoadingNotice().c_str());
    return 2;
  }
  return ShowListing(pane, LastLookupOf(pane).c_str()) ? 0 : 2;
}

void ListLastLookupsAgain() {
  if (DictionaryLoading()) return;  // the arrival lists them
  for (Fl_Text_Buffer* pane : {rhymesTopTextBuf, rhymesBottomTextBuf}) {
    if (!LastLookupOf(pane).empty()) ShowListing(pane, LastLookupOf(pane).c_str());
  }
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

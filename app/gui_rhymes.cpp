// The two rhyme panes: Get Rhymes lists, in the pane's mode, the rhymes,
// the synonyms or the sound-alikes of the word selected in either lyrics
// text; Replace puts the text selected in a pane into the parody.

#include "app/gui.h"
#include "app/gui_undo.h"

#include "rhyme/Inflector.h"
#include "rhyme/RhymeListing.h"
#include "rhyme/RhymeScheme.h"
#include "rhyme/RhythmListing.h"
#include "rhyme/SoundAlikes.h"
#include "rhyme/SynonymFinder.h"
#include "rhyme/WordRhythm.h"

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

static std::string NoThesaurusNotice() {
  return std::string("No thesaurus was found:\nno synonyms without it.\nInstall mythes-en-us, or put\n") +
         Thesaurus::kIndexFileName + "\nand " + Thesaurus::kDataFileName + "\ninto data/.\n";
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
// for what is there but not the point; bold green stands out from both, in
// weight for a reader who does not tell the colours apart.
const Fl_Text_Display::Style_Table_Entry rhymePaneStyles[kRhymePaneStyles] = {
    {FL_FOREGROUND_COLOR, FL_HELVETICA, FL_NORMAL_SIZE, 0},
    {FL_INACTIVE_COLOR, FL_HELVETICA, FL_NORMAL_SIZE, 0},
    {FL_DARK_GREEN, FL_HELVETICA_BOLD, FL_NORMAL_SIZE, 0},
};
const char kPlainStyle = 'A', kUnfamiliarStyle = 'B', kKeepsTheRhymeStyle = 'C';

void CallbackRhymePaneChanged(int pos, int nInserted, int nDeleted, int, const char*, void* arg) {
  Fl_Text_Buffer* style = static_cast<Fl_Text_Buffer*>(arg);
  if (nDeleted > 0) style->remove(pos, pos + nDeleted);
  if (nInserted > 0) style->insert(pos, std::string(static_cast<size_t>(nInserted), 'A').c_str());
}

// What a pane last looked up, so that a toggle or a new mode can list it
// again: the text, and for a word selected in the parody its line, whose
// neighbour in the original ends in the word a synonym may keep the rhyme of.
struct Lookup {
  std::string text;
  int parodyLine = -1;
};

static Lookup& LastLookupOf(Fl_Text_Buffer* pane) {
  static Lookup top, bottom;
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

// A pane's text and its style letters (rhymePaneStyles), one per byte.
struct PaneListing {
  std::string text;
  std::string styles;
  bool isWord;
};

static PaneListing PlainListing(const std::string& text, bool isWord) {
  return {text, std::string(text.size(), kPlainStyle), isWord};
}

static PaneListing RhymesListing(const std::string& word) {
  RhymePaneOptions options;
  options.frequencies = &wordFrequencies;
  options.commonWordsFirst = commonWordsFirstOn;
  options.nearRhymes = nearRhymesOn;
  bool isWord = false;
  std::string marks;
  char* listing = rhymeDictionary.GetRhymesPaneText(word.c_str(), &isWord, options, &marks);
  PaneListing shown{listing, marks, isWord};
  free(listing);
  for (char& style : shown.styles) {
    style = style == RhymeListing::kUnfamiliarMark ? kUnfamiliarStyle : kPlainStyle;
  }
  return shown;
}

// With Common Words First, the listed words that are not familiar in grey,
// as the rhyme listing has them.
static void GreyUnfamiliarWords(PaneListing& listing) {
  if (!commonWordsFirstOn || !wordFrequencies.WasFileRead()) return;
  RhythmListing::ForEachListedWord(listing.text, [&](size_t begin, size_t end) {
    if (!wordFrequencies.IsFamiliar(listing.text.substr(begin, end - begin).c_str())) {
      listing.styles.replace(begin, end - begin, end - begin, kUnfamiliarStyle);
    }
  });
}

// Read at the first synonym lookup, on the main thread as libmythes needs:
// the thesaurus and the spelling dictionary its inflections come from take
// a moment, which a writer who never asks for synonyms does not wait for.
struct SynonymTools {
  std::unique_ptr<Thesaurus> thesaurus = openThesaurus();
  Inflector inflector;
  SynonymFinder finder{rhymeDictionary, *thesaurus, inflector, wordFrequencies};
};

std::unique_ptr<Thesaurus> (*openThesaurus)() = [] { return std::make_unique<Thesaurus>(); };

static SynonymTools& Synonyms() {
  static SynonymTools tools;
  return tools;
}

// The last word of the original's line number line; "" past its end.
static std::string OriginalLineEndWord(int line) {
  const int start = originalTextBuf->skip_lines(0, line);
  if (originalTextBuf->count_lines(0, start) != line) return std::string();
  char* text = originalTextBuf->line_text(start);
  std::string word(RhymeScheme::GetLastWord(text));
  free(text);
  return WordRhythm::LowerCase(word);
}

// Bold green for each synonym that rhymes, perfectly or nearly, with the
// word ending the original's line beside the parody's; a first line, in the
// same green, says so, or that none does.
static void MarkSynonymsKeepingTheRhyme(PaneListing& listing, int parodyLine) {
  if (parodyLine < 0) return;
  const std::string endWord = OriginalLineEndWord(parodyLine);
  if (endWord.empty() || rhymeDictionary.GetWord(endWord.c_str()) == nullptr) return;
  int rhyming = 0;
  RhythmListing::ForEachListedWord(listing.text, [&](size_t begin, size_t end) {
    if (!Synonyms().finder.Rhymes(listing.text.substr(begin, end - begin), endWord)) return;
    listing.styles.replace(begin, end - begin, end - begin, kKeepsTheRhymeStyle);
    ++rhyming;
  });
  const std::string note = (rhyming > 0 ? "Green: rhymes with " : "None rhymes with ") + endWord + "\n";
  listing.text.insert(0, note);
  listing.styles.insert(0, note.size(), rhyming > 0 ? kKeepsTheRhymeStyle : kPlainStyle);
}

static PaneListing SynonymsListing(const Lookup& lookup) {
  if (!Synonyms().thesaurus->WasFileRead()) return PlainListing(NoThesaurusNotice(), false);
  const bool isWord = rhymeDictionary.GetWord(lookup.text.c_str()) != nullptr;
  PaneListing listing = PlainListing(Synonyms().finder.GetListingText(lookup.text), isWord);
  GreyUnfamiliarWords(listing);
  MarkSynonymsKeepingTheRhyme(listing, lookup.parodyLine);
  return listing;
}

// Built at the first sound-alike lookup, once the dictionary and the
// frequencies are in place (neither changes after that): it copies what it
// needs of every entry.
static PaneListing SoundsLikeListing(const std::string& word) {
  static SoundAlikes soundAlikes(rhymeDictionary, wordFrequencies);
  const bool isWord = rhymeDictionary.GetWord(word.c_str()) != nullptr;
  PaneListing listing = PlainListing(soundAlikes.GetListingText(word), isWord);
  GreyUnfamiliarWords(listing);
  return listing;
}

// Fills the pane with the listing of the lookup in the pane's mode, as the
// toggles ask; false when the text is no dictionary word or a notice stands
// in for the listing.
static bool ShowListing(Fl_Text_Buffer* pane, const Lookup& lookup) {
  const PaneMode mode = PaneModeOf(pane);
  // Synonyms and sound-alikes always rank by frequency.
  if (commonWordsFirstOn || nearRhymesOn || mode != PaneMode::kRhymes) LoadWordFrequenciesOnce();
  PaneListing listing = mode == PaneMode::kSynonyms     ? SynonymsListing(lookup)
                        : mode == PaneMode::kSoundsLike ? SoundsLikeListing(lookup.text)
                                                        : RhymesListing(lookup.text);
  if ((commonWordsFirstOn || nearRhymesOn) && !wordFrequencies.WasFileRead()) {
    const std::string notice = NoFrequenciesNotice();
    listing.text.insert(0, notice);
    listing.styles.insert(0, notice.size(), kPlainStyle);
  }
  pane->text(listing.text.c_str());
  Fl_Text_Buffer* style = pane == rhymesTopTextBuf ? rhymesTopStyleBuf : rhymesBottomStyleBuf;
  style->text(listing.styles.c_str());
  return listing.isWord;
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

  Lookup& lookup = LastLookupOf(pane);
  char* selection = source->selection_text();
  lookup.text = selection;
  free(selection);
  int start = 0, end = 0;
  source->selection_position(&start, &end);
  lookup.parodyLine = source == parodyTextBuf ? source->count_lines(0, start) : -1;
  if (DictionaryLoading()) {
    pane->text(LoadingNotice().c_str());
    return 2;
  }
  return ShowListing(pane, lookup) ? 0 : 2;
}

void ListLastLookupAgain(Fl_Text_Buffer* pane) {
  if (DictionaryLoading()) return;  // the arrival lists it
  if (!LastLookupOf(pane).text.empty()) ShowListing(pane, LastLookupOf(pane));
}

void ListLastLookupsAgain() {
  for (Fl_Text_Buffer* pane : {rhymesTopTextBuf, rhymesBottomTextBuf}) ListLastLookupAgain(pane);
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

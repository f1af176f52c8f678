// Spelling in the lyrics panes (View > Spelling): the words the checker
// flags get a red wavy underline in both texts, and a right-click on one
// offers its corrections. Like the stress marks the underline lives only in
// the editors' style bytes (its own part of each, see gui.h), so the texts
// and their undo records never see it.

#include "app/gui.h"

#include <FL/Fl_Menu_Item.H>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/LateMarks.h"
#include "app/LineFinder.h"
#include "formats/RowEdit.h"
#include "rhyme/FileLocations.h"
#include "rhyme/HunspellDictionary.h"
#include "rhyme/SpellChecker.h"
#include "rhyme/UserWordList.h"

bool showSpelling = false;

const Fl_Menu_Item* (*popUpMenu)(const Fl_Menu_Item* items, int x, int y) =
    [](const Fl_Menu_Item* items, int x, int y) { return items->popup(x, y); };

namespace {

// ---- The checker ------------------------------------------------------------
// Hunspell's dictionary is read once; the checker, whose verdicts depend on
// the pronouncing dictionary and whose word list lies beside the settings,
// is made again when either changed (the loader's dictionary arriving, a
// test's own settings folder).

HunspellDictionary& SpellingDictionary() {
  static HunspellDictionary dictionary;
  return dictionary;
}

std::string WordListPath() {
  const std::string settings = SettingsPath();
  return settings.substr(0, settings.rfind('/') + 1) + UserWordList::kFileName;
}

struct CheckerParts {
  unsigned long dictionary = 0;
  std::unique_ptr<UserWordList> words;
  std::unique_ptr<SpellChecker> checker;
};

CheckerParts& Parts() {
  static CheckerParts parts;
  return parts;
}

}  // namespace

SpellChecker& Speller() {
  CheckerParts& parts = Parts();
  const std::string path = WordListPath();
  if (!parts.checker || parts.dictionary != rhymeDictionary.ContentId() || parts.words->Path() != path) {
    LoadWordFrequenciesOnce();
    parts.checker.reset();
    parts.words = std::make_unique<UserWordList>(path);
    parts.checker = std::make_unique<SpellChecker>(rhymeDictionary, wordFrequencies, SpellingDictionary(), *parts.words);
    parts.dictionary = rhymeDictionary.ContentId();
  }
  return *parts.checker;
}

void ForgetIgnoredWords() {
  if (Parts().checker) Parts().checker->ClearIgnored();
}

namespace {

// ---- Underlines ---------------------------------------------------------------

// For each character of some whole lines, whether it belongs to a flagged
// word.
std::vector<bool> FlaggedCharacters(const std::string& lines) {
  std::vector<bool> flagged(lines.size(), false);
  SpellChecker& checker = Speller();
  for (size_t start = 0; start <= lines.size();) {
    size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    for (const SpellFlag& flag : checker.CheckLine(std::string_view(lines).substr(start, end - start))) {
      std::fill(flagged.begin() + static_cast<long>(start) + flag.start,
                flagged.begin() + static_cast<long>(start) + flag.end, true);
    }
    start = end + 1;
  }
  return flagged;
}

// Checks the text from..to (whole lines) and puts its underlines into the
// style bytes that stand for it, keeping each byte's stress part.
void Underline(bool parody, int from, int to) {
  const StyledText t = LyricsText(parody);
  const std::vector<bool> flagged = FlaggedCharacters(TextRange(t.text, from, to));
  const std::string old = TextRange(t.styles, from, to);
  std::string styles(old.size(), 'A');
  for (size_t i = 0; i < styles.size(); ++i) styles[i] = WithUnderline(old[i], flagged[i]);
  WriteStyles(t, from, old, styles);
}

// A byte that stands between words for the checker whatever surrounds it:
// an ASCII character that is no letter, digit or apostrophe (never part of
// a longer UTF-8 character).
bool IsBetweenWords(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u < 0x80 && !std::isalnum(u) && c != '\'';
}

// The words an edit of one line, now at editFrom..editTo, may have changed
// the verdict of: those it touched, from the last place between words
// before it to the first after it, and the next word, which a capitalised
// word's rule judges by the text before it.
std::pair<int, int> WordsAroundEdit(Fl_Text_Buffer* text, int lineStart, int lineEnd, int editFrom,
                                    int editTo) {
  int from = editFrom;
  while (from > lineStart && !IsBetweenWords(text->byte_at(from - 1))) --from;
  int to = editTo;
  while (to < lineEnd && !IsBetweenWords(text->byte_at(to))) ++to;
  while (to < lineEnd && IsBetweenWords(text->byte_at(to))) ++to;
  while (to < lineEnd && !IsBetweenWords(text->byte_at(to))) ++to;
  return {from, to};
}

// After an edit of the lines lineStart..lineEnd (the last one's line feed,
// if it has one, may be included; their styles in step with the text),
// rechecks only the words around it: elsewhere the underlines only moved
// with the text, so a key in a long line costs the words it touched. A
// Return or a Backspace across a line end changes no verdict further away
// either: a word's verdict looks back only to the start of its line. The
// checker reads the words from a copy of them, with the few bytes before
// them that a name's context needs, one line at a time.
void UnderlineAroundEdit(bool parody, int lineStart, int lineEnd, int pos, int nInserted) {
  const StyledText t = LyricsText(parody);
  const auto [from, to] = WordsAroundEdit(t.text, lineStart, lineEnd, pos, pos + nInserted);
  int context = from;
  while (context > lineStart && (t.text->byte_at(context - 1) == ' ' || t.text->byte_at(context - 1) == '\t')) --context;
  context = std::max(lineStart, context - 3);
  const std::string words = TextRange(t.text, context, to);
  const std::string old = TextRange(t.styles, from, to);
  std::string styles = old;
  for (char& style : styles) style = WithUnderline(style, false);
  const size_t offset = static_cast<size_t>(from - context);
  for (size_t start = 0; start <= words.size();) {
    size_t end = words.find('\n', start);
    if (end == std::string::npos) end = words.size();
    const std::string_view line = std::string_view(words).substr(start, end - start);
    for (const SpellFlag& flag : Speller().CheckLine(line, std::max(offset, start) - start, line.size())) {
      for (size_t i = start + static_cast<size_t>(flag.start); i < start + static_cast<size_t>(flag.end); ++i)
        styles[i - offset] = WithUnderline(styles[i - offset], true);
    }
    start = end + 1;
  }
  WriteStyles(t, from, old, styles);
}

// Every underline removed; with Stress off the styles are not needed at all.
void RemoveUnderlines(bool parody) {
  const StyledText t = LyricsText(parody);
  if (t.styles->length() == 0) return;
  std::string styles = TextRange(t.styles, 0, t.styles->length());
  if (!showStress) {
    styles.clear();
  } else if (std::none_of(styles.begin(), styles.end(), IsUnderlined)) {
    return;
  }
  for (char& style : styles) style = StressPart(style);
  t.styles->text(styles.c_str());
  if (t.editor) t.editor->redraw();
}

// ---- Lines checked later ----------------------------------------------------
// A document just read, a word added or ignored: the lines wait (LateMarks),
// a few dozen lines an idle turn, Hunspell being slow with words it has not
// seen.

bool CanUnderline(bool parody) {
  const StyledText t = LyricsText(parody);
  return showSpelling && !DictionaryLoading() && t.styles->length() == t.text->length();
}

void UnderlineLines(bool parody, int first, int end, LineFinder& lines, LineFinder&) {
  const int from = lines.StartOfLine(first);
  const int to = lines.StartOfLine(end);
  if (from < to) Underline(parody, from, to);
}

LateMarks& Late() {
  static LateMarks late(64, CanUnderline, UnderlineLines);
  return late;
}

// ---- The context menu ---------------------------------------------------------

struct FlaggedWord {
  int start = 0;
  int end = 0;
  std::string text;
};

// The flagged word at pos of an editor's text, or just before it (where the
// insert position stands after typing it), if there is one.
bool FlaggedWordAt(Fl_Text_Buffer* text, int pos, FlaggedWord* word) {
  if (pos < 0 || pos > text->length()) return false;
  const int lineStart = text->line_start(pos);
  const std::string line = TextRange(text, lineStart, text->line_end(pos));
  for (const SpellFlag& flag : Speller().CheckLine(line)) {
    if (pos - lineStart < flag.start || pos - lineStart > flag.end) continue;
    word->start = lineStart + flag.start;
    word->end = lineStart + flag.end;
    word->text = line.substr(static_cast<size_t>(flag.start), static_cast<size_t>(flag.end - flag.start));
    return true;
  }
  return false;
}

// A correction is an ordinary edit and one undo step of its own.
void ReplaceWord(Fl_Text_Editor_2* editor, const FlaggedWord& word, const std::string& correction) {
  TextUndoHistory* history = editor->undoHistory();
  if (history) history->closeStep();
  editor->buffer()->replace(word.start, word.end, correction.c_str());
  if (history) history->closeStep();
  editor->insert_position(word.start + static_cast<int>(correction.size()));
}

void AddToWordList(const std::string& word) {
  std::string reason;
  if (!Speller().AddToWordList(word, &reason)) {
    showAlert(("\"" + word + "\" is accepted until Tavlen closes, but could not be saved in your "
               "word list:\n" + reason).c_str());
  }
  Late().RemakeAll();
}

void IgnoreInDocument(const std::string& word) {
  Speller().IgnoreInDocument(word);
  Late().RemakeAll();
}

Fl_Menu_Item MenuItem(const char* label, int flags = 0) {
  Fl_Menu_Item item{};
  item.text = label;
  item.flags = flags;
  return item;
}

// A menu label is drawn with '&' marking a shortcut letter: "&&" shows one.
std::string MenuLabel(const std::string& text) {
  std::string label;
  for (char c : text) {
    if (c == '&') label += '&';
    label += c;
  }
  return label;
}

}  // namespace

void UpdateSpellingMarks() {
  if (DictionaryLoading()) return;  // its arrival rebuilds
  if (!showSpelling) {
    Late().Clear();
    RemoveUnderlines(false);
    RemoveUnderlines(true);
    return;
  }
  for (bool parody : {false, true}) {
    const StyledText t = LyricsText(parody);
    if (t.styles->length() != t.text->length()) {
      t.styles->text(std::string(static_cast<size_t>(t.text->length()), 'A').c_str());
      if (t.editor) t.editor->redraw();
    }
  }
  Late().RemakeAll();
}

void ApplySpellingToggle() {
  if (showSpelling && !Speller().IsReady()) {
    showAlert(("No word can be checked: there is no spelling dictionary.\n" + Speller().Problem()).c_str());
  }
  UpdateSpellingMarks();
}

void UpdateSpellingMarksAfterEdit(bool inParody, const RowEdit& edit, int pos, int nInserted,
                                  int nDeleted) {
  if (!showSpelling || DictionaryLoading()) return;
  const StyledText t = LyricsText(inParody);
  Late().Edited(inParody, edit, pos, nInserted, nDeleted);
  LineFinder& lines = LinesOf(inParody);
  const int from = lines.StartOfLine(edit.row);
  const int to = lines.StartOfLine(edit.LastLine() + 1);
  // The shell keeps the styles in step with each edit (KeepStylesInStep);
  // styles that stand apart from the text are made again.
  if (t.styles->length() != t.text->length()) {
    UpdateSpellingMarks();
    return;
  }
  UnderlineAroundEdit(inParody, from, to, pos, nInserted);
  Late().MakeShown(inParody);
}

void SpellingMarksOutdated() { Late().Clear(); }

bool SpellingMarksWaiting() { return Late().Waiting(); }

void MakeShownSpellingMarks(bool parody) { Late().MakeShown(parody); }

int ShowSpellingMenu(Fl_Text_Editor_2* editor, int pos, int x, int y) {
  if (!showSpelling || DictionaryLoading()) return 0;
  FlaggedWord word;
  if (!FlaggedWordAt(editor->buffer(), pos, &word)) return 0;
  const std::vector<std::string> suggestions = Speller().Suggest(word.text);
  std::vector<std::string> labels;
  for (const std::string& suggestion : suggestions) labels.push_back(MenuLabel(suggestion));
  std::vector<Fl_Menu_Item> items;
  for (const std::string& label : labels) items.push_back(MenuItem(label.c_str()));
  if (items.empty()) items.push_back(MenuItem("(no suggestions)", FL_MENU_INACTIVE));
  items.back().flags |= FL_MENU_DIVIDER;
  const size_t addItem = items.size();
  items.push_back(MenuItem("Add to Word List"));
  items.push_back(MenuItem("Ignore in This Document"));
  items.push_back(MenuItem(nullptr));
  const Fl_Menu_Item* chosen = popUpMenu(items.data(), x, y);
  if (chosen == nullptr) return 1;
  const size_t index = static_cast<size_t>(chosen - items.data());
  if (index < suggestions.size()) {
    Fl::focus(editor);   // the edit goes on where the correction went in
    ReplaceWord(editor, word, suggestions[index]);
  } else if (index == addItem) {
    AddToWordList(word.text);
  } else if (index == addItem + 1) {
    IgnoreInDocument(word.text);
  }
  return 1;
}

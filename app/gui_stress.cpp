// Stress marks in the lyrics panes (View > Stress): stressed syllables drawn
// bold in both texts, and in the parody a red background where a syllable
// clashes with the original's at the same place (both fixed) and a pale
// amber one where the two differ softly. The marks live only in the editors'
// style buffers, so the texts and their undo records never see them.

#include "app/gui.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/LineFinder.h"
#include "app/RowEdit.h"
#include "rhyme/LineStress.h"

bool showStress = false;
const char kStressSetting[] = "stress";

namespace {

const Fl_Color kClashBackground = 0xFF6A6A00;      // red
const Fl_Color kSoftClashBackground = 0xFFE0A000;  // pale amber

// Style codes: 'A' plain and 'B' stressed, plus 2 for a clash, plus 4 for a
// soft clash. All are 14-point Courier like the column's styles, so the line
// height stays the column's and its rows stay level with the lyrics.
const int kStressedBit = 1;
const int kClashBits = 2;
const int kSoftClashBits = 4;

}  // namespace

const Fl_Text_Display_2::Style_Table_Entry lyricsStyleTable[kLyricsStyles] = {
    {FL_BLACK, FL_COURIER, 14, 0},
    {FL_BLACK, FL_COURIER_BOLD, 14, 0},
    {FL_BLACK, FL_COURIER, 14, Fl_Text_Display_2::ATTR_BGCOLOR, kClashBackground},
    {FL_BLACK, FL_COURIER_BOLD, 14, Fl_Text_Display_2::ATTR_BGCOLOR, kClashBackground},
    {FL_BLACK, FL_COURIER, 14, Fl_Text_Display_2::ATTR_BGCOLOR, kSoftClashBackground},
    {FL_BLACK, FL_COURIER_BOLD, 14, Fl_Text_Display_2::ATTR_BGCOLOR, kSoftClashBackground},
};

namespace {

typedef std::vector<LineStress::Syllable> Syllables;

// The syllables of every line text of the last full restyle, so that an
// edit that moves lines reads again only the lines it changed. Lines read
// after an edit are not kept, so the cache does not grow while the user
// types; each full restyle drops the lines no longer in either text. What
// was read with another dictionary (the empty one before the loader's
// arrives) is forgotten.
class LineStressCache {
public:
  // A line's syllables: cached, or read into scratch (and cached if keep).
  const Syllables& Get(const char* line, size_t length, bool keep, Syllables& scratch) {
    ForgetOtherDictionaries();
    std::string key(line, length);
    auto now = current_.find(key);
    if (now != current_.end()) return now->second;
    auto before = previous_.find(key);
    if (before != previous_.end()) {
      if (!keep) return before->second;
      return current_.insert(previous_.extract(before)).position->second;
    }
    Syllables& syllables = keep ? current_[key] : scratch;
    LineStress::GetLineStress(rhymeDictionary, key.c_str(), syllables);
    return syllables;
  }
  void EndRebuild() {
    previous_.swap(current_);
    current_.clear();
  }

private:
  void ForgetOtherDictionaries() {
    if (dictionary_ == rhymeDictionary.ContentId()) return;
    dictionary_ = rhymeDictionary.ContentId();
    previous_.clear();
    current_.clear();
  }

  unsigned long dictionary_ = 0;
  std::unordered_map<std::string, Syllables> previous_, current_;
};

LineStressCache& Cache() {
  static LineStressCache cache;
  return cache;
}

// One text's lines in order: each call gives the next line's bounds; past
// the last line, an empty line at the end.
struct LineWalker {
  const char* text;
  size_t length;
  size_t at = 0;
  void Next(size_t* start, size_t* end) {
    *start = at < length ? at : length;
    const void* feed = at < length ? memchr(text + at, '\n', length - at) : nullptr;
    *end = feed ? static_cast<size_t>(static_cast<const char*>(feed) - text) : length;
    at = *end + 1;
  }
  bool Done() const { return at > length; }
};

// ORs bits into the style flags of a syllable's characters.
void MarkSpan(std::vector<int>& flags, size_t lineStart, const LineStress::Syllable& s, int bits) {
  for (int i = s.start; i < s.end; ++i) flags[lineStart + static_cast<size_t>(i)] |= bits;
}

int MatchBits(LineStress::Match match) {
  if (match == LineStress::kClash) return kClashBits;
  if (match == LineStress::kSoftClash) return kSoftClashBits;
  return 0;
}

// A syllable may share its characters with the next (when the spelling
// gives fewer divisions than syllables): bold if any is stressed, and the
// strongest mismatch wins.
char StyleCode(int flags) {
  int code = flags & kStressedBit;
  if (flags & kClashBits) {
    code |= kClashBits;
  } else if (flags & kSoftClashBits) {
    code |= kSoftClashBits;
  }
  return static_cast<char>('A' + code);
}

// The style codes of some whole lines of one text (mine), given the other
// text's lines of the same rows (theirs; past their end, empty lines): in
// the original each stressed syllable bold; in the parody also its match
// against the original's syllable at the same place.
std::string LineStyles(const std::string& mine, const std::string& theirs, bool parody,
                       bool keep) {
  LineWalker myLines{mine.data(), mine.size()};
  LineWalker theirLines{theirs.data(), theirs.size()};
  std::vector<int> flags(mine.size(), 0);
  std::vector<LineStress::Match> matches;
  LineStressCache& cache = Cache();
  Syllables myScratch, theirScratch;
  while (!myLines.Done()) {
    size_t ms, me, ts, te;
    myLines.Next(&ms, &me);
    const Syllables& ours = cache.Get(mine.data() + ms, me - ms, keep, myScratch);
    if (!parody) {
      for (const LineStress::Syllable& s : ours) {
        if (s.mark == LineStress::kStressed) MarkSpan(flags, ms, s, kStressedBit);
      }
      continue;
    }
    theirLines.Next(&ts, &te);
    const Syllables& theirsNow = cache.Get(theirs.data() + ts, te - ts, keep, theirScratch);
    LineStress::CompareLines(theirsNow, ours, matches);
    for (size_t i = 0; i < ours.size(); ++i) {
      int bits = ours[i].mark == LineStress::kStressed ? kStressedBit : 0;
      if (i < matches.size()) bits |= MatchBits(matches[i]);
      if (bits) MarkSpan(flags, ms, ours[i], bits);
    }
  }
  std::string styles(flags.size(), 'A');
  for (size_t i = 0; i < flags.size(); ++i) styles[i] = StyleCode(flags[i]);
  return styles;
}

std::string TextRange(Fl_Text_Buffer* buffer, int from, int to) {
  char* range = buffer->text_range(from, to);
  std::string text(range, static_cast<size_t>(to - from));
  free(range);
  return text;
}

// Puts styles into a style buffer and asks the editor to redraw the part
// that changed (the edited editor redraws its edit anyway; the other one
// would not know its marks moved).
void ApplyStyles(Fl_Text_Buffer* styleBuf, Fl_Text_Editor_2* editor, const std::string& styles) {
  char* old = styleBuf->text();
  size_t oldLength = strlen(old);
  size_t same = 0;
  while (same < oldLength && same < styles.size() && old[same] == styles[same]) ++same;
  size_t sameAtEnd = 0;
  while (sameAtEnd + same < oldLength && sameAtEnd + same < styles.size() &&
         old[oldLength - 1 - sameAtEnd] == styles[styles.size() - 1 - sameAtEnd])
    ++sameAtEnd;
  free(old);
  if (same == oldLength && same == styles.size()) return;
  styleBuf->text(styles.c_str());
  if (editor) editor->redisplay_range(static_cast<int>(same), static_cast<int>(styles.size() - sameAtEnd));
}

void ClearStyles(Fl_Text_Buffer* styleBuf, Fl_Text_Editor_2* editor) {
  if (styleBuf->length() == 0) return;
  styleBuf->text("");
  if (editor) editor->redraw();
}

struct StyledText {
  Fl_Text_Buffer* text;
  Fl_Text_Buffer* styles;
  Fl_Text_Editor_2* editor;
};

StyledText Original() { return {originalTextBuf, originalStyleBuf, originalTextEditor}; }
StyledText Parody() { return {parodyTextBuf, parodyStyleBuf, parodyTextEditor}; }

// Restyles lines first..end-1 of one text (end < 0: to its end), whose
// length an edit among them changed by lengthChange.
void RestyleLines(bool parody, int first, int end, int lengthChange) {
  const StyledText mine = parody ? Parody() : Original();
  LineFinder& myLines = LyricsLines(parody);
  const int from = myLines.StartOfLine(first);
  const int to = end < 0 ? mine.text->length() : myLines.StartOfLine(end);
  std::string theirs;
  if (parody) {
    LineFinder& theirLines = LyricsLines(false);
    const int theirFrom = theirLines.StartOfLine(first);
    const int theirTo = end < 0 ? originalTextBuf->length() : theirLines.StartOfLine(end);
    theirs = TextRange(originalTextBuf, theirFrom, theirTo);
  }
  const std::string styles = LineStyles(TextRange(mine.text, from, to), theirs, parody, false);
  mine.styles->replace(from, to - lengthChange, styles.c_str());
  if (mine.editor) mine.editor->redisplay_range(from, to);
}

}  // namespace

void UpdateStressMarks() {
  // Its arrival marks everything.
  if (DictionaryLoading()) return;
  // Without a dictionary (also before the loader starts, when a document
  // named at start-up is read) every syllable is unknown: nothing to mark.
  if (!showStress || !DictionaryAvailable()) {
    ClearStyles(originalStyleBuf, originalTextEditor);
    ClearStyles(parodyStyleBuf, parodyTextEditor);
    return;
  }
  const std::string original = TextRange(originalTextBuf, 0, originalTextBuf->length());
  const std::string parody = TextRange(parodyTextBuf, 0, parodyTextBuf->length());
  const std::string originalStyles = LineStyles(original, parody, false, true);
  const std::string parodyStyles = LineStyles(parody, original, true, true);
  Cache().EndRebuild();
  ApplyStyles(originalStyleBuf, originalTextEditor, originalStyles);
  ApplyStyles(parodyStyleBuf, parodyTextEditor, parodyStyles);
}

void UpdateStressMarksAfterEdit(bool inParody, const RowEdit& edit, int nInserted, int nDeleted) {
  if (!showStress || DictionaryLoading() || !DictionaryAvailable()) return;
  const int lengthChange = nInserted - nDeleted;
  const int changedEnd = edit.LastLine() + 1;
  // The original's marks are its own; the parody's depend on the
  // original's line beside each line, which changes for every line below
  // an edit that moved lines.
  if (!inParody) RestyleLines(false, edit.row, changedEnd, lengthChange);
  RestyleLines(true, edit.row, edit.MovesLinesBelow() ? -1 : changedEnd, inParody ? lengthChange : 0);
}

void cb_ViewStressButton(Fl_Widget*, void*) {
  showStress = !showStress;
  SaveViewFlag(kStressSetting, showStress);
  UpdateStressMarks();
}

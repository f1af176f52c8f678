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

// The syllables of every line text of the last rebuild, so that an edit
// reads again only the lines it changed; lines no longer in either text are
// dropped at the end of each rebuild.
class LineStressCache {
public:
  const Syllables& Get(const char* line, size_t length) {
    std::string key(line, length);
    auto now = current_.find(key);
    if (now != current_.end()) return now->second;
    auto before = previous_.find(key);
    if (before != previous_.end()) return current_.insert(previous_.extract(before)).position->second;
    Syllables& syllables = current_[key];
    LineStress::GetLineStress(rhymeDictionary, key.c_str(), syllables);
    return syllables;
  }
  void EndRebuild() {
    previous_.swap(current_);
    current_.clear();
  }

private:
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

}  // namespace

void UpdateStressMarks() {
  if (!showStress) {
    ClearStyles(originalStyleBuf, originalTextEditor);
    ClearStyles(parodyStyleBuf, parodyTextEditor);
    return;
  }
  char* original = originalTextBuf->text();
  char* parody = parodyTextBuf->text();
  LineWalker originalLines{original, strlen(original)};
  LineWalker parodyLines{parody, strlen(parody)};
  std::vector<int> originalFlags(originalLines.length, 0), parodyFlags(parodyLines.length, 0);
  std::vector<LineStress::Match> matches;
  LineStressCache& cache = Cache();
  while (!originalLines.Done() || !parodyLines.Done()) {
    size_t os, oe, ps, pe;
    originalLines.Next(&os, &oe);
    parodyLines.Next(&ps, &pe);
    const Syllables& theirs = cache.Get(original + os, oe - os);
    const Syllables& ours = cache.Get(parody + ps, pe - ps);
    LineStress::CompareLines(theirs, ours, matches);
    for (const LineStress::Syllable& s : theirs) {
      if (s.mark == LineStress::kStressed) MarkSpan(originalFlags, os, s, kStressedBit);
    }
    for (size_t i = 0; i < ours.size(); ++i) {
      int bits = ours[i].mark == LineStress::kStressed ? kStressedBit : 0;
      if (i < matches.size()) bits |= MatchBits(matches[i]);
      if (bits) MarkSpan(parodyFlags, ps, ours[i], bits);
    }
  }
  cache.EndRebuild();
  free(original);
  free(parody);

  std::string originalStyles(originalFlags.size(), 'A'), parodyStyles(parodyFlags.size(), 'A');
  for (size_t i = 0; i < originalFlags.size(); ++i) originalStyles[i] = StyleCode(originalFlags[i]);
  for (size_t i = 0; i < parodyFlags.size(); ++i) parodyStyles[i] = StyleCode(parodyFlags[i]);
  ApplyStyles(originalStyleBuf, originalTextEditor, originalStyles);
  ApplyStyles(parodyStyleBuf, parodyTextEditor, parodyStyles);
}

void cb_ViewStressButton(Fl_Widget*, void*) {
  showStress = !showStress;
  SaveViewFlag(kStressSetting, showStress);
  UpdateStressMarks();
}

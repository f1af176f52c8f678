// Stress marks in the lyrics panes (View > Stress): stressed syllables drawn
// bold in both texts, and in the parody a red background where a syllable
// clashes with the original's at the same place (both fixed) and a pale
// amber one where the two differ softly. The marks live only in the editors'
// style buffers, so the texts and their undo records never see them.

#include "app/gui.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/LateMarks.h"
#include "app/LineFinder.h"
#include "formats/RowEdit.h"
#include "rhyme/LineStress.h"

bool showStress = false;

namespace {

const Fl_Color kClashBackground = 0xFF6A6A00;      // red
const Fl_Color kSoftClashBackground = 0xFFE0A000;  // pale amber

// Style codes: 'A' plain and 'B' stressed, plus 2 for a clash, plus 4 for a
// soft clash. All are 14-point Courier like the column's styles, so the line
// height stays the column's and its rows stay level with the lyrics.
const int kStressedBit = 1;
const int kClashBits = 2;
const int kSoftClashBits = 4;

const unsigned kWavy = Fl_Text_Display_2::ATTR_WAVY_UNDERLINE;
const Fl_Color kSpellingUnderline = FL_RED;

}  // namespace

// The second half is the first with the spelling's red wavy underline
// (gui_spelling.cpp). One style byte per character holds both marks, so
// the table has each stress style with and without the underline: the
// display stays one style per byte, and each feature rewrites only its own
// part of a byte (StressPart, IsUnderlined).
const Fl_Text_Display_2::Style_Table_Entry lyricsStyleTable[kLyricsStyles] = {
    {FL_BLACK, FL_COURIER, 14, 0},
    {FL_BLACK, FL_COURIER_BOLD, 14, 0},
    {FL_BLACK, FL_COURIER, 14, Fl_Text_Display_2::ATTR_BGCOLOR, kClashBackground},
    {FL_BLACK, FL_COURIER_BOLD, 14, Fl_Text_Display_2::ATTR_BGCOLOR, kClashBackground},
    {FL_BLACK, FL_COURIER, 14, Fl_Text_Display_2::ATTR_BGCOLOR, kSoftClashBackground},
    {FL_BLACK, FL_COURIER_BOLD, 14, Fl_Text_Display_2::ATTR_BGCOLOR, kSoftClashBackground},
    {FL_BLACK, FL_COURIER, 14, kWavy, 0, kSpellingUnderline},
    {FL_BLACK, FL_COURIER_BOLD, 14, kWavy, 0, kSpellingUnderline},
    {FL_BLACK, FL_COURIER, 14, kWavy | Fl_Text_Display_2::ATTR_BGCOLOR, kClashBackground, kSpellingUnderline},
    {FL_BLACK, FL_COURIER_BOLD, 14, kWavy | Fl_Text_Display_2::ATTR_BGCOLOR, kClashBackground, kSpellingUnderline},
    {FL_BLACK, FL_COURIER, 14, kWavy | Fl_Text_Display_2::ATTR_BGCOLOR, kSoftClashBackground, kSpellingUnderline},
    {FL_BLACK, FL_COURIER_BOLD, 14, kWavy | Fl_Text_Display_2::ATTR_BGCOLOR, kSoftClashBackground, kSpellingUnderline},
};

StyledText LyricsText(bool parody) {
  return parody ? StyledText{parodyTextBuf, parodyStyleBuf, parodyTextEditor}
                : StyledText{originalTextBuf, originalStyleBuf, originalTextEditor};
}

void WriteStyles(const StyledText& t, int from, const std::string& old, const std::string& styles) {
  const EqualEnds ends = FindEqualEnds(old.size(), styles.size(),
                                       [&](size_t now, size_t before) { return styles[now] == old[before]; });
  if (ends.head == styles.size()) return;
  const int first = from + static_cast<int>(ends.head);
  const int last = from + static_cast<int>(styles.size() - ends.tail);
  t.styles->replace(first, last, styles.substr(ends.head, styles.size() - ends.head - ends.tail).c_str());
  if (t.editor) t.editor->redisplay_range(first, last);
}

namespace {

typedef std::vector<LineStress::Syllable> Syllables;

// The syllables of line texts read before, so that marks restyled when
// lines move (a partner shifted by a Return) or are shown again cost a
// lookup rather than a reading. The lines being typed are not kept, so the
// cache does not grow with every key; the last few read are remembered
// apart, because one key reads the edited line and its partner in the
// other text more than once (an edit in the original restyles both texts),
// and a line of a megabyte takes longer to read than a key may. Over a
// long session the cache still starts afresh once it holds very many
// lines, between restyles only, while no caller holds a reference into it.
// What was read with another dictionary (the empty one before the loader's
// arrives) is forgotten.
class LineStressCache {
public:
  // A line's syllables: cached, or read (and cached if keep). Valid until
  // the next few calls.
  const Syllables& Get(const char* line, size_t length, bool keep) {
    ForgetOtherDictionaries();
    for (int i = 0; i < kRecentLines; ++i) {
      const Recent& recent = recent_[i];
      if (recent.line.size() != length || memcmp(recent.line.data(), line, length) != 0) continue;
      // The next line read must not take the place of the one given now.
      if (next_ == i) next_ = (next_ + 1) % kRecentLines;
      return recent.syllables;
    }
    std::string key(line, length);
    auto found = byLine_.find(key);
    if (found != byLine_.end()) return found->second;
    if (keep) {
      Syllables& syllables = byLine_[key];
      LineStress::GetLineStress(rhymeDictionary, key.c_str(), syllables);
      return syllables;
    }
    Recent& recent = recent_[next_];
    next_ = (next_ + 1) % kRecentLines;
    recent.line = std::move(key);
    LineStress::GetLineStress(rhymeDictionary, recent.line.c_str(), recent.syllables);
    return recent.syllables;
  }
  void ForgetWhenTooMany() {
    const size_t kMostLinesKept = 400000;
    if (byLine_.size() >= kMostLinesKept) byLine_.clear();
  }

private:
  void ForgetOtherDictionaries() {
    if (dictionary_ == rhymeDictionary.ContentId()) return;
    dictionary_ = rhymeDictionary.ContentId();
    byLine_.clear();
    for (Recent& recent : recent_) recent = Recent();
  }

  // Lines read but not kept. A caller holds at most two results at once
  // (a line and its partner), so four leave both of them in place.
  struct Recent {
    std::string line;
    Syllables syllables;
  };
  static const int kRecentLines = 4;

  unsigned long dictionary_ = 0;
  std::unordered_map<std::string, Syllables> byLine_;
  Recent recent_[kRecentLines];
  int next_ = 0;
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

size_t FirstSyllableFrom(const Syllables& syllables, size_t at) {
  return static_cast<size_t>(std::lower_bound(syllables.begin(), syllables.end(), at,
                                              [](const LineStress::Syllable& s, size_t a) {
                                                return static_cast<size_t>(s.start) < a;
                                              }) - syllables.begin());
}

// Appends the style codes of characters [from, to) of a line, from its
// syllables: each stressed one bold, and in the parody (theirs, the
// original's syllables beside them) its match against the original's
// syllable at the same place.
void AppendSpanStyles(std::string& styles, const Syllables& ours, const Syllables* theirs, size_t from, size_t to) {
  const size_t base = styles.size();
  styles.append(to - from, '\0');   // the flags first, then their codes
  size_t i = FirstSyllableFrom(ours, from);
  while (i > 0 && static_cast<size_t>(ours[i - 1].end) > from) --i;   // sharing characters with the first
  for (; i < ours.size() && static_cast<size_t>(ours[i].start) < to; ++i) {
    int bits = ours[i].mark == LineStress::kStressed ? kStressedBit : 0;
    if (theirs && i < theirs->size()) bits |= MatchBits(LineStress::CompareSyllables((*theirs)[i], ours[i]));
    const size_t start = std::max(from, static_cast<size_t>(ours[i].start));
    const size_t end = std::min(to, static_cast<size_t>(ours[i].end));
    for (size_t c = start; c < end; ++c) styles[base + c - from] = static_cast<char>(styles[base + c - from] | bits);
  }
  for (size_t c = base; c < styles.size(); ++c) styles[c] = StyleCode(styles[c]);
}

// The style codes of some whole lines of one text (mine), given the other
// text's lines of the same rows (theirs; past their end, empty lines).
std::string LineStyles(const std::string& mine, const std::string& theirs, bool parody,
                       bool keep) {
  LineWalker myLines{mine.data(), mine.size()};
  LineWalker theirLines{theirs.data(), theirs.size()};
  std::string styles;
  styles.reserve(mine.size());
  LineStressCache& cache = Cache();
  while (!myLines.Done()) {
    size_t ms, me, ts, te;
    myLines.Next(&ms, &me);
    const Syllables& ours = cache.Get(mine.data() + ms, me - ms, keep);
    const Syllables* theirsNow = nullptr;
    if (parody) {
      theirLines.Next(&ts, &te);
      theirsNow = &cache.Get(theirs.data() + ts, te - ts, keep);
    }
    AppendSpanStyles(styles, ours, theirsNow, 0, me - ms);
    if (me < mine.size()) styles += 'A';   // the line feed
  }
  return styles;
}

// New stress styles keep the spelling's underline of the styles they
// replace, character by character: the shell moved each with its character
// (KeepStylesInStep), and the edited words' own are made again by the
// spelling right after.
void KeepUnderlines(std::string& styles, const std::string& old) {
  const size_t shared = std::min(styles.size(), old.size());
  for (size_t i = 0; i < shared; ++i) styles[i] = WithUnderline(styles[i], IsUnderlined(old[i]));
}

// Stress styles in place of as many from from on, each keeping its
// byte's underline.
void ApplyStyles(const StyledText& t, int from, std::string styles) {
  const std::string old = TextRange(t.styles, from, from + static_cast<int>(styles.size()));
  KeepUnderlines(styles, old);
  WriteStyles(t, from, old, styles);
}

// Stress off: only the spelling's underlines stay, or nothing when
// Spelling is off too.
void ClearStyles(Fl_Text_Buffer* styleBuf, Fl_Text_Editor_2* editor) {
  if (styleBuf->length() == 0) return;
  if (showSpelling) {
    std::string styles = TextRange(styleBuf, 0, styleBuf->length());
    for (char& style : styles) style = WithUnderline('A', IsUnderlined(style));
    styleBuf->text(styles.c_str());
  } else {
    styleBuf->text("");
  }
  if (editor) editor->redraw();
}

// Makes the marks of lines first..end-1 of one text as they are now, with
// line starts from the finders given, changing only the styles that differ.
// keep: the lines' syllables are cached (not those of lines being typed).
void MarkLines(bool parody, int first, int end, LineFinder& myLines, LineFinder& theirLines, bool keep) {
  const StyledText mine = LyricsText(parody);
  const int from = myLines.StartOfLine(first);
  const int to = myLines.StartOfLine(end);
  if (from >= to) return;
  // No one holds a line's syllables between two of these.
  Cache().ForgetWhenTooMany();
  std::string theirs;
  if (parody) theirs = TextRange(originalTextBuf, theirLines.StartOfLine(first), theirLines.StartOfLine(end));
  ApplyStyles(mine, from, LineStyles(TextRange(mine.text, from, to), theirs, parody, keep));
}

// The lines an edit touched, whose styles the shell already brought in
// step with it (KeepStylesInStep).
void RestyleEditedLines(bool parody, int first, int end) {
  MarkLines(parody, first, end, LinesOf(parody), LinesOf(!parody), false);
}

// ---- Keys in a long line ------------------------------------------------------
// LineStress fits a line longer than kPiecewiseFrom in pieces, so a key in
// it changes the syllables of the pieces around the key only, and those
// elsewhere move with the text. The syllables of the last such lines of
// each text are kept for that (KeptLongLine), and a key restyles the
// characters whose marks may have changed: in the edited line the refitted
// pieces; in the parody, whose clashes pair its syllables with the
// original's in order, also the syllables paired with refitted ones, and
// every one after them when the refit changed how many there are. A Return
// that splits a kept line, or a Backspace that joins one to the next, makes
// the new lines' syllables the same way, from the old lines'.

struct KeptLongLine {
  int row = -1;   // -1: nothing kept
  size_t length = 0;
  unsigned long dictionary = 0;
  unsigned long used = 0;   // when last found or kept
  Syllables syllables;

  bool Holds(int line, size_t lineLength) const {
    return row == line && length == lineLength && dictionary == rhymeDictionary.ContentId();
  }
};

// Two per text: the line typed in, and the other part of one a Return
// split (two long lines joined by a Backspace need both).
KeptLongLine keptLong[2][2];
unsigned long keptUses = 0;

KeptLongLine* FindKept(bool parody, int row, size_t length) {
  for (KeptLongLine& kept : keptLong[parody]) {
    if (!kept.Holds(row, length)) continue;
    kept.used = ++keptUses;
    return &kept;
  }
  return nullptr;
}

// The place for a line to keep: the one used least lately, but not spare.
KeptLongLine& KeepLine(bool parody, int row, size_t length, const KeptLongLine* spare = nullptr) {
  KeptLongLine* slots = keptLong[parody];
  const bool second = &slots[0] == spare || (&slots[1] != spare && slots[1].used < slots[0].used);
  KeptLongLine& kept = slots[second ? 1 : 0];
  kept.row = row;
  kept.length = length;
  kept.dictionary = rhymeDictionary.ContentId();
  kept.used = ++keptUses;
  return kept;
}

// Lines moved: what was kept no longer stands at its row, except these.
void ForgetKeptBut(bool parody, const KeptLongLine* a = nullptr, const KeptLongLine* b = nullptr) {
  for (KeptLongLine& kept : keptLong[parody])
    if (&kept != a && &kept != b) kept.row = -1;
}

struct LineSpan {
  int start;
  size_t length;
};

LineSpan LineAt(bool parody, int row) {
  LineFinder& lines = LinesOf(parody);
  Fl_Text_Buffer* text = LyricsText(parody).text;
  const int start = lines.StartOfLine(row);
  int end = lines.StartOfLine(row + 1);
  if (end > start && text->byte_at(end - 1) == '\n') --end;
  return {start, static_cast<size_t>(std::max(0, end - start))};
}

// The syllables of a text's line row, kept when the line is long.
const Syllables& SyllablesOfLine(bool parody, int row) {
  const LineSpan line = LineAt(parody, row);
  const bool isLong = line.length > LineStress::kPiecewiseFrom;
  if (KeptLongLine* kept = isLong ? FindKept(parody, row, line.length) : nullptr) return kept->syllables;
  const std::string text = TextRange(LyricsText(parody).text, line.start, line.start + static_cast<int>(line.length));
  if (!isLong) return Cache().Get(text.data(), text.size(), false);
  KeptLongLine& kept = KeepLine(parody, row, line.length);
  LineStress::GetLineStress(rhymeDictionary, text.c_str(), kept.syllables);
  return kept.syllables;
}

// What a refit changed: characters [from, to) of the line now, and its
// syllables first..newEnd-1, which were first..oldEnd-1.
struct Refit {
  size_t from;
  size_t to;
  size_t first;
  size_t newEnd;
  size_t oldEnd;
};

// Fits again the pieces of a kept line around an edit of it, reading a
// window of the line around the edit, widened until it holds the pieces.
// The syllables past the edit move by its change in length; they stand in
// place already when nDeleted is nInserted.
Refit RefitAroundEdit(KeptLongLine& kept, bool parody, const LineSpan& line, size_t editFrom, size_t nInserted,
                      size_t nDeleted) {
  Fl_Text_Buffer* text = LyricsText(parody).text;
  const size_t editTo = editFrom + nInserted;
  std::string window;
  size_t windowStart = 0, from = 0, to = 0;
  for (size_t margin = 4096;; margin *= 4) {
    windowStart = editFrom > margin ? editFrom - margin : 0;
    const size_t windowEnd = std::min(line.length, editTo + margin);
    window = TextRange(text, line.start + static_cast<int>(windowStart), line.start + static_cast<int>(windowEnd));
    if (LineStress::PiecesAroundEdit(window.c_str(), window.size(), windowStart == 0, windowEnd == line.length,
                                     editFrom - windowStart, editTo - windowStart, &from, &to)) {
      break;
    }
  }
  Syllables refitted;
  LineStress::AddPiecesStress(rhymeDictionary, window.c_str(), from, to, refitted);
  const int shift = static_cast<int>(windowStart);
  for (LineStress::Syllable& s : refitted) {
    s.start += shift;
    s.end += shift;
  }
  from += windowStart;
  to += windowStart;
  Syllables& syllables = kept.syllables;
  const int lengthChange = static_cast<int>(nInserted) - static_cast<int>(nDeleted);
  Refit refit = {from, to, FirstSyllableFrom(syllables, from), 0,
                 FirstSyllableFrom(syllables, static_cast<size_t>(static_cast<int>(to) - lengthChange))};
  refit.newEnd = refit.first + refitted.size();
  // The syllables after the refitted ones move once, in a long line.
  const auto oldEnd = syllables.begin() + static_cast<long>(refit.oldEnd);
  if (refit.newEnd > refit.oldEnd) {
    syllables.insert(oldEnd, refit.newEnd - refit.oldEnd, LineStress::Syllable{});
  } else {
    syllables.erase(syllables.begin() + static_cast<long>(refit.newEnd), oldEnd);
  }
  std::copy(refitted.begin(), refitted.end(), syllables.begin() + static_cast<long>(refit.first));
  if (lengthChange != 0) {
    for (size_t i = refit.newEnd; i < syllables.size(); ++i) {
      syllables[i].start += lengthChange;
      syllables[i].end += lengthChange;
    }
  }
  kept.length = line.length;
  return refit;
}

// Appends the syllables of a kept line that start at or after from, moved
// by shift: what a split or a join keeps of a line beyond the edit.
void AppendMovedSyllables(Syllables& to, const Syllables& syllables, size_t from, int shift) {
  const size_t first = FirstSyllableFrom(syllables, from);
  to.reserve(to.size() + syllables.size() - first);
  for (size_t i = first; i < syllables.size(); ++i) {
    LineStress::Syllable s = syllables[i];
    s.start += shift;
    s.end += shift;
    to.push_back(s);
  }
}

// Writes the styles of characters [from, to) of a text's line.
void WriteSpanStyles(bool parody, const LineSpan& line, size_t from, size_t to, const Syllables& ours,
                     const Syllables* theirs) {
  const StyledText t = LyricsText(parody);
  std::string styles;
  AppendSpanStyles(styles, ours, theirs, from, to);
  ApplyStyles(t, line.start + static_cast<int>(from), std::move(styles));
}

// The styles can be trusted to follow the text (they are as long as it,
// the dictionary is in place, Stress is on); else what is late is left to
// the rebuild that follows.
bool LateMarksCanBeMade(bool parody) {
  const StyledText t = LyricsText(parody);
  return showStress && !DictionaryLoading() && t.styles->length() == t.text->length();
}

// ---- Long spans made later ----------------------------------------------------
// A key in a long line may change the marks of every character after it (a
// syllable more in the parody moves every pair after it): far more than an
// editor shows. Such a span waits, one a text, in text positions that move
// with its edits: the characters an editor shows are made just before it
// draws, the rest in idle time, some kilobytes a turn. Until then a late
// character keeps the style it had, which no one sees.

const size_t kRestyleAtOnceBytes = 4096;
const int kLateBytesPerTurn = 64 * 1024;

struct LateSpan {
  int from = 0;
  int to = 0;
  bool Waiting() const { return from < to; }
};
LateSpan lateSpans[2];

void LateSpanTurn(void*);

void RunLateSpansInIdleTime() {
  if (!lateSpans[0].Waiting() && !lateSpans[1].Waiting()) {
    Fl::remove_idle(LateSpanTurn);
  } else if (!Fl::has_idle(LateSpanTurn)) {
    Fl::add_idle(LateSpanTurn);
  }
}

// Two late spans of a text become one that holds both.
void LeaveLate(bool parody, int from, int to) {
  LateSpan& late = lateSpans[parody];
  late = late.Waiting() ? LateSpan{std::min(late.from, from), std::max(late.to, to)} : LateSpan{from, to};
  RunLateSpansInIdleTime();
}

void ForgetLateSpans() {
  lateSpans[0] = lateSpans[1] = LateSpan();
  RunLateSpansInIdleTime();
}

// An edit of a text: its late span moves with the text, and holds what
// the edit put in place of late characters.
void MoveLateSpan(bool parody, int pos, int nInserted, int nDeleted) {
  LateSpan& late = lateSpans[parody];
  if (!late.Waiting() || pos >= late.to) return;
  const int change = nInserted - nDeleted;
  const auto moved = [&](int at, int inDeleted) {
    return at <= pos ? at : at < pos + nDeleted ? inDeleted : at + change;
  };
  late = {moved(late.from, pos), moved(late.to, pos + nInserted)};
}

// Restyles text positions [from, to) of a text, line by line as its lines
// now stand (their line feeds keep their styles).
void RestyleRange(bool parody, int from, int to) {
  LineFinder& lines = LinesOf(parody);
  to = std::min(to, LyricsText(parody).text->length());
  while (from < to) {
    const int row = lines.LineOf(from);
    const LineSpan line = LineAt(parody, row);
    const int lineEnd = line.start + static_cast<int>(line.length);
    if (from < lineEnd) {
      const Syllables* theirs = parody ? &SyllablesOfLine(false, row) : nullptr;
      WriteSpanStyles(parody, line, static_cast<size_t>(from - line.start),
                      static_cast<size_t>(std::min(to, lineEnd) - line.start), SyllablesOfLine(parody, row), theirs);
    }
    from = lineEnd + 1;
  }
}

// A text's late span waits while its styles can be made; else it is
// dropped, left to the rebuild that follows.
bool LateSpanWaiting(bool parody) {
  LateSpan& late = lateSpans[parody];
  if (late.Waiting() && !LateMarksCanBeMade(parody)) late = LateSpan();
  return late.Waiting();
}

// The late characters an editor shows, made now; those at the span's start
// or end leave it.
void MakeShownLateSpan(bool parody) {
  LateSpan& late = lateSpans[parody];
  Fl_Text_Editor_2* editor = LyricsText(parody).editor;
  int from, to;
  for (int row = 0; editor && LateSpanWaiting(parody) && editor->shownSpan(row, &from, &to); ++row) {
    from = std::max(from, late.from);
    to = std::min(to, late.to);
    if (from >= to) continue;
    RestyleRange(parody, from, to);
    if (from == late.from) {
      late.from = to;
    } else if (to == late.to) {
      late.to = from;
    }
  }
  RunLateSpansInIdleTime();
}

void LateSpanTurn(void*) {
  for (bool parody : {false, true}) {
    if (!LateSpanWaiting(parody)) continue;
    LateSpan& late = lateSpans[parody];
    const int end = std::min(late.to, late.from + kLateBytesPerTurn);
    RestyleRange(parody, late.from, end);
    late.from = end;
    break;
  }
  RunLateSpansInIdleTime();
}

// Restyles characters [from, to) of a text's line, or leaves them late
// when they are more than an editor shows.
void RestyleSpan(bool parody, const LineSpan& line, size_t from, size_t to, const Syllables& ours,
                 const Syllables* theirs) {
  if (from >= to) return;
  if (to - from > kRestyleAtOnceBytes) {
    LeaveLate(parody, line.start + static_cast<int>(from), line.start + static_cast<int>(to));
  } else {
    WriteSpanStyles(parody, line, from, to, ours, theirs);
  }
}

// The parody's syllables of line row paired with the original's that a
// refit of the original's line changed, or every one from the first of
// them when the pairs after them moved (the count changed, or pairsMoved).
void RestyleParodyPairs(int row, const Refit& refit, const Syllables& theirs, bool pairsMoved = false) {
  const Syllables& ours = SyllablesOfLine(true, row);
  const LineSpan partner = LineAt(true, row);
  const bool sameCount = !pairsMoved && refit.newEnd == refit.oldEnd;
  if (refit.first >= ours.size() || (sameCount && refit.first == refit.newEnd)) return;
  const size_t last = sameCount ? std::min(refit.newEnd, ours.size()) - 1 : ours.size() - 1;
  const size_t to = sameCount ? static_cast<size_t>(ours[last].end) : partner.length;
  RestyleSpan(true, partner, static_cast<size_t>(ours[refit.first].start), to, ours, &theirs);
}

// The marks of a refitted line: its refitted characters, and in the
// parody every character after them when the pairs moved; an edit of the
// original also restyles the parody's syllables paired with it.
void RestyleRefitted(bool inParody, int row, const LineSpan& line, const Refit& refit, const Syllables& ours,
                     bool pairsMoved = false) {
  if (inParody) {
    const Syllables& theirs = SyllablesOfLine(false, row);
    const bool sameCount = !pairsMoved && refit.newEnd == refit.oldEnd;
    RestyleSpan(true, line, refit.from, sameCount ? refit.to : line.length, ours, &theirs);
    return;
  }
  RestyleSpan(false, line, refit.from, refit.to, ours, nullptr);
  RestyleParodyPairs(row, refit, ours, pairsMoved);
}

// The marks of an edit inside one long line (no line feed added or taken),
// made from the kept syllables; false when the line is short or not kept
// (it is kept from now on).
bool RestyleLongLine(bool inParody, int row, int pos, int nInserted, int nDeleted) {
  const LineSpan line = LineAt(inParody, row);
  const size_t oldLength = line.length + static_cast<size_t>(nDeleted) - static_cast<size_t>(nInserted);
  if (line.length <= LineStress::kPiecewiseFrom || oldLength <= LineStress::kPiecewiseFrom) return false;
  KeptLongLine* kept = FindKept(inParody, row, oldLength);
  if (!kept) return false;
  const Refit refit = RefitAroundEdit(*kept, inParody, line, static_cast<size_t>(pos - line.start),
                                      static_cast<size_t>(nInserted), static_cast<size_t>(nDeleted));
  RestyleRefitted(inParody, row, line, refit, kept->syllables);
  return true;
}

// The parody's line row marked whole against the original's beside it.
void MarkParodyLine(int row) {
  const Syllables& theirs = SyllablesOfLine(false, row);
  const Syllables& ours = SyllablesOfLine(true, row);
  const LineSpan line = LineAt(true, row);
  RestyleSpan(true, line, 0, line.length, ours, &theirs);
}

// Lines first..end-1 that an edit made and that have no kept syllables to
// refit, marked whole, with the parody's lines beside them. Long lines are
// kept from now on, for the next key; runs of short ones are marked
// together.
void MarkNewLines(bool inParody, int first, int end) {
  const auto markShort = [&](int from, int to) {
    if (from >= to) return;
    if (!inParody) RestyleEditedLines(false, from, to);
    RestyleEditedLines(true, from, to);
  };
  int shortFrom = first;
  for (int row = first; row < end; ++row) {
    const LineSpan original = LineAt(false, row);
    if (original.length <= LineStress::kPiecewiseFrom && LineAt(true, row).length <= LineStress::kPiecewiseFrom)
      continue;
    markShort(shortFrom, row);
    if (!inParody) RestyleSpan(false, original, 0, original.length, SyllablesOfLine(false, row), nullptr);
    MarkParodyLine(row);
    shortFrom = row + 1;
  }
  markShort(shortFrom, end);
}

// A Return or a paste of lines inside a kept long line: the line before
// the first inserted line feed is the old line with its end replaced, the
// line after the last one is the old line with its start replaced; each,
// when long, is refitted from the old syllables. False when the old line
// was not kept.
bool RestyleSplitLine(bool inParody, const RowEdit& edit, int pos, int nInserted, int nDeleted) {
  const LineSpan head = LineAt(inParody, edit.row);
  const LineSpan tail = LineAt(inParody, edit.LastLine());
  const size_t before = static_cast<size_t>(pos - head.start);
  const size_t insertedInTail = static_cast<size_t>(pos + nInserted - tail.start);
  const size_t oldLength = before + static_cast<size_t>(nDeleted) + tail.length - insertedInTail;
  if (oldLength <= LineStress::kPiecewiseFrom) return false;
  KeptLongLine* headKept = FindKept(inParody, edit.row, oldLength);
  if (!headKept) return false;
  const bool headLong = head.length > LineStress::kPiecewiseFrom;
  KeptLongLine* tailKept = nullptr;
  if (tail.length > LineStress::kPiecewiseFrom) {
    // The old line's syllables after the edit, where the tail has them now.
    Syllables tailSyllables;
    const size_t oldTailFrom = before + static_cast<size_t>(nDeleted);
    AppendMovedSyllables(tailSyllables, headKept->syllables, oldTailFrom,
                         static_cast<int>(insertedInTail) - static_cast<int>(oldTailFrom));
    tailKept = headLong ? &KeepLine(inParody, edit.LastLine(), oldLength, headKept) : headKept;
    tailKept->syllables = std::move(tailSyllables);
    tailKept->row = edit.LastLine();
  }
  if (!headLong) headKept = nullptr;
  ForgetKeptBut(inParody, headKept, tailKept);

  if (headKept) {
    const Refit refit = RefitAroundEdit(*headKept, inParody, head, before, head.length - before, oldLength - before);
    RestyleRefitted(inParody, edit.row, head, refit, headKept->syllables);
  }
  // The lines between, and a short head or tail.
  MarkNewLines(inParody, headKept ? edit.row + 1 : edit.row, tailKept ? edit.LastLine() : edit.LastLine() + 1);
  if (tailKept) {
    const Refit refit = RefitAroundEdit(*tailKept, inParody, tail, 0, insertedInTail, insertedInTail);
    // Beside it stands another line of the other text now: every pair moved.
    RestyleRefitted(inParody, edit.LastLine(), tail, refit, tailKept->syllables, true);
  }
  return true;
}

// A Backspace, a Delete, or a deletion of lines that joined a line to a
// later one (a kept long one, or a short one, which then counts as
// edited): the joined line's syllables before the edit are the two lines'
// with what lay between them, refitted around the edit. False when a long
// one was not kept.
bool RestyleJoinedLines(bool inParody, const RowEdit& edit, int pos, int nInserted, int nDeleted,
                        const char* deletedText) {
  const LineSpan joined = LineAt(inParody, edit.row);
  if (!deletedText || joined.length <= LineStress::kPiecewiseFrom) return false;
  const std::string_view deleted(deletedText, static_cast<size_t>(nDeleted));
  const size_t before = static_cast<size_t>(pos - joined.start);
  const size_t firstLength = before + deleted.find('\n');
  const size_t secondStart = before + deleted.rfind('\n') + 1;   // in the lines as they were, from the first's start
  const size_t secondLength = static_cast<size_t>(nDeleted) + joined.length - static_cast<size_t>(nInserted) - secondStart;
  const bool firstLong = firstLength > LineStress::kPiecewiseFrom;
  const bool secondLong = secondLength > LineStress::kPiecewiseFrom;
  KeptLongLine* first = firstLong ? FindKept(inParody, edit.row, firstLength) : nullptr;
  KeptLongLine* second = secondLong ? FindKept(inParody, edit.row + edit.breaksDeleted, secondLength) : nullptr;
  if (firstLong != (first != nullptr) || secondLong != (second != nullptr) || !(first || second)) return false;
  const size_t editFrom = first ? before : 0;
  const size_t oldEditEnd = second ? before + static_cast<size_t>(nDeleted) : secondStart + secondLength;
  const size_t newEditEnd = second ? before + static_cast<size_t>(nInserted) : joined.length;
  const bool secondPairs = second && !second->syllables.empty();
  KeptLongLine& kept = first ? *first : *second;
  Syllables syllables = first ? std::move(first->syllables) : Syllables();
  // The second's syllables after the edit join where the line has them now.
  // Those of the text the edit took are dropped; as every pair after the
  // edit moves, how many there were does not matter.
  if (secondPairs) {
    syllables.resize(FirstSyllableFrom(syllables, before));
    AppendMovedSyllables(syllables, second->syllables, oldEditEnd - secondStart,
                         static_cast<int>(secondStart) + nInserted - nDeleted);
  }
  kept.syllables = std::move(syllables);
  kept.row = edit.row;
  ForgetKeptBut(inParody, &kept);
  const size_t oldEditLength = secondPairs ? newEditEnd - editFrom : oldEditEnd - editFrom;
  const Refit refit = RefitAroundEdit(kept, inParody, joined, editFrom, newEditEnd - editFrom, oldEditLength);
  // The second line's syllables pair with those of the other text's line
  // beside the first now.
  RestyleRefitted(inParody, edit.row, joined, refit, kept.syllables, secondPairs);
  return true;
}

// An edit that split a line or joined lines, made from kept syllables where
// a long line is involved; false when it did both, or nothing was kept.
bool RestyleSplitOrJoined(bool inParody, const RowEdit& edit, int pos, int nInserted, int nDeleted,
                          const char* deletedText) {
  if (edit.breaksDeleted == 0) return RestyleSplitLine(inParody, edit, pos, nInserted, nDeleted);
  if (edit.breaksInserted == 0) return RestyleJoinedLines(inParody, edit, pos, nInserted, nDeleted, deletedText);
  return false;
}

// ---- Marks made later -----------------------------------------------------
// Marks that an edit changes far from it and those of a document just read
// wait (LateMarks), a few hundred lines an idle turn.

void RemakeLines(bool parody, int first, int end, LineFinder& myLines, LineFinder& theirLines) {
  MarkLines(parody, first, end, myLines, theirLines, true);
}

LateMarks& Late() {
  static LateMarks late(256, LateMarksCanBeMade, RemakeLines);
  return late;
}

}  // namespace

void UpdateStressMarks() {
  for (bool parody : {false, true}) ForgetKeptBut(parody);
  ForgetLateSpans();
  // Its arrival marks everything.
  if (DictionaryLoading()) return;
  // Without a dictionary (also before the loader starts, when a document
  // named at start-up is read) every syllable is unknown: nothing to mark.
  if (!showStress || !DictionaryAvailable()) {
    Late().Reset();
    ClearStyles(originalStyleBuf, originalTextEditor);
    ClearStyles(parodyStyleBuf, parodyTextEditor);
    return;
  }
  // Plain styles where the text is new, the old ones where it may not be;
  // either way every line is late until made.
  for (bool parody : {false, true}) {
    const StyledText t = LyricsText(parody);
    if (t.styles->length() != t.text->length()) {
      t.styles->text(std::string(static_cast<size_t>(t.text->length()), 'A').c_str());
      if (t.editor) t.editor->redraw();
    }
  }
  Late().RemakeAll();
}

void UpdateStressMarksAfterEdit(bool inParody, const RowEdit& edit, int pos, int nInserted, int nDeleted,
                                const char* deletedText) {
  if (!showStress || DictionaryLoading() || !DictionaryAvailable()) {
    ForgetKeptBut(inParody);
    ForgetLateSpans();
    return;
  }
  Late().Edited(inParody, edit, pos, nInserted, nDeleted);
  MoveLateSpan(inParody, pos, nInserted, nDeleted);
  const bool insideOneLine = edit.breaksInserted == 0 && edit.breaksDeleted == 0;
  const int changedEnd = edit.LastLine() + 1;
  const bool restyled = insideOneLine ? RestyleLongLine(inParody, edit.row, pos, nInserted, nDeleted)
                                      : RestyleSplitOrJoined(inParody, edit, pos, nInserted, nDeleted, deletedText);
  // Else the lines made whole: the original's marks are their own; the
  // parody's depend on the original's line beside each line, which changes
  // for every line below an edit that moved lines: those are made when
  // shown or in idle time.
  if (!restyled) {
    if (!insideOneLine) ForgetKeptBut(inParody);   // kept rows moved
    MarkNewLines(inParody, edit.row, changedEnd);
  }
  if (edit.MovesLinesBelow()) Late().LateFrom(true, changedEnd);
  Late().MakeShown(false);
  Late().MakeShown(true);
}

void StressMarksOutdated() {
  for (bool parody : {false, true}) ForgetKeptBut(parody);
  ForgetLateSpans();
  Late().Clear();
}

bool StressMarksWaiting() { return Late().Waiting() || lateSpans[0].Waiting() || lateSpans[1].Waiting(); }

void MakeShownStressMarks(bool parody) {
  Late().MakeShown(parody);
  MakeShownLateSpan(parody);
}

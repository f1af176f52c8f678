#include "app/SyllableRows.h"

#include "widgets/BufferBytes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

const int kCountsLength = 6;   // " 7 12\n"
// The labels' part of a row: a space and two characters for each label.
const int kLabelsLength = 6;

void AppendCount(std::string& row, int count) {
  if (count < 0 || count >= 100) {
    row += "**";
    return;
  }
  row += count >= 10 ? static_cast<char>('0' + count / 10) : ' ';
  row += static_cast<char>('0' + count % 10);
}

char ParodyStyle(int originalCount, int parodyCount) {
  if (parodyCount < originalCount) return 'B';
  if (parodyCount > originalCount) return 'C';
  return 'A';
}

// A label in two characters, left-aligned; one that does not fit (a stanza
// of more than 702 groups) shows as "**", as a count does.
void AppendLabel(std::string& row, int label) {
  std::string name = RhymeScheme::GetLabelName(label);
  if (name.size() > 2) name = "**";
  row += ' ';
  row += name;
  row.append(2 - name.size(), ' ');
}

}  // namespace

void SyllableRows::AppendCounts(std::string& row, int original, int parody) {
  AppendCount(row, original);
  row += ' ';
  AppendCount(row, parody);
}

SyllableRows::SyllableRows(RhymeDictionary& dictionary, LyricsLines& lines, Fl_Text_Buffer* rows,
                           Fl_Text_Buffer* styles)
    : dictionary_(dictionary),
      labeller_(dictionary),
      stanzas_{StanzaLabels(labeller_), StanzaLabels(labeller_)},
      lines_(lines),
      texts_{{lines.Buffer(kOriginal), 0, {0}, {RhymeScheme::kBlankLine}, LineTally(dictionary, lines.Buffer(kOriginal))},
              {lines.Buffer(kParody), 0, {0}, {RhymeScheme::kBlankLine}, LineTally(dictionary, lines.Buffer(kParody))}},
      rows_(rows),
      styles_(styles) {}

int SyllableRows::RowLength() const { return kCountsLength + (labels_ ? kLabelsLength : 0); }

void SyllableRows::Rebuild(bool counting, bool labels) {
  current_ = true;
  lateFrom_ = kNothingLate;
  counting_ = counting;
  labels_ = labels;
  for (TextLines& t : texts_) {
    t.breaks = t.buffer->count_lines(0, t.buffer->length());
    t.counts.assign(static_cast<size_t>(t.breaks) + 1, 0);
    t.rhymeNumbers.assign(t.counts.size(), RhymeScheme::kBlankLine);
    t.tally.Forget();
  }
  ForgetWordsWhenTooMany();
  blank_.assign(texts_[kOriginal].counts.size(), 1);
  rowCount_ = counting ? std::max(texts_[kOriginal].breaks, texts_[kParody].breaks) : 0;
  if (counting) {
    CountLines(kOriginal, 0, texts_[kOriginal].breaks + 1);
    CountLines(kParody, 0, texts_[kParody].breaks + 1);
  }
  if (labels_) LabelRows(0, rowCount_);
  WriteRows(0, rowCount_, -1);
}

void SyllableRows::RenumberLines() {
  for (Text text : {kOriginal, kParody}) {
    std::vector<int>& numbers = texts_[text].rhymeNumbers;
    std::string copy;
    const std::vector<std::string_view> lines = CopyLines(text, 0, static_cast<int>(numbers.size()), copy);
    for (size_t k = 0; k < numbers.size(); ++k) numbers[k] = labeller_.ReadLine(lines[k]);
  }
}

void SyllableRows::Edited(Text text, const RowEdit& edit, int shownFirst, int shownEnd,
                          const CharacterEdit* characters) {
  const bool forgot = ForgetWordsWhenTooMany();
  TextLines& t = texts_[text];
  if (characters) {
    t.tally.Edited(characters->pos, characters->nInserted, characters->nDeleted);
  } else {
    t.tally.Forget();
  }
  t.breaks += edit.breaksInserted - edit.breaksDeleted;
  const std::vector<int> oldNumbers = KeptNumbers(text, edit.row, edit.row + edit.breaksDeleted + 1);
  edit.ShiftLines(t.counts, 0);
  edit.ShiftLines(t.rhymeNumbers, static_cast<int>(RhymeScheme::kBlankLine));
  if (text == kOriginal) edit.ShiftLines(blank_, static_cast<char>(1));
  // The lines stand where the texts have them now: read again from there.
  if (forgot) RenumberLines();
  if (!counting_) return;

  if (!(characters && CountEditedLines(text, edit, *characters))) CountLines(text, edit.row, edit.LastLine() + 1);
  // A word's number is the same at every reading until the labeller forgets.
  const bool sameLabels =
      !forgot && !edit.MovesLinesBelow() && KeptNumbers(text, edit.row, edit.LastLine() + 1) == oldNumbers;
  const int oldRows = rowCount_;
  rowCount_ = std::max(texts_[kOriginal].breaks, texts_[kParody].breaks);
  RowSpan span = edit.ChangedRows(oldRows, rowCount_);
  const int moved = rowCount_ - oldRows;
  if (lateFrom_ != kNothingLate && lateFrom_ > span.first) {
    lateFrom_ = std::max(span.first, lateFrom_ + moved);
  }
  if (edit.MovesLinesBelow()) {
    // The rows below the edited and the shown ones keep their old content
    // for now, moved down or up with the rows the edit added or removed.
    span.end = std::min(span.end, std::max(edit.LastLine() + 1, shownEnd));
    span.oldEnd = span.end - moved;
  }
  if (span.end < rowCount_ && edit.MovesLinesBelow()) lateFrom_ = std::min(lateFrom_, span.end);
  if (labels_ && !sameLabels && span.first < span.end) {
    // The labels of the edited stanzas are worked out whole, but of their
    // rows only the edited and the shown ones are written now: in a long
    // stanza every other row waits, late.
    int first = span.first, end = span.end;
    WidenToStanzas(blank_, rowCount_, &first, &end);
    LabelRows(first, end);
    const int writeFirst = std::max(first, std::min(span.first, shownFirst));
    const int writeEnd = std::min(end, std::max(span.end, shownEnd));
    if (first < writeFirst) lateFrom_ = std::min(lateFrom_, first);
    if (writeEnd < end) lateFrom_ = std::min(lateFrom_, writeEnd);
    span.oldEnd += writeEnd - span.end;
    span.first = writeFirst;
    span.end = writeEnd;
  }
  WriteRows(span.first, span.end, span.oldEnd, sameLabels);
}

std::vector<int> SyllableRows::KeptNumbers(Text text, int first, int end) const {
  const std::vector<int>& numbers = texts_[text].rhymeNumbers;
  const size_t to = std::min(numbers.size(), static_cast<size_t>(end));
  if (static_cast<size_t>(first) >= to) return {};
  return std::vector<int>(numbers.begin() + first, numbers.begin() + static_cast<std::ptrdiff_t>(to));
}

void SyllableRows::WriteLateRows(int first, int end) {
  WriteLateRows(first, end, false);
}

void SyllableRows::WriteLateRows(int first, int end, bool wholeStanzas) {
  if (!current_) return;
  first = std::max(first, lateFrom_);
  end = std::min(end, rowCount_);
  if (first >= end) return;
  if (labels_) {
    int labelledFirst = first, labelledEnd = end;
    WidenToStanzas(blank_, rowCount_, &labelledFirst, &labelledEnd);
    LabelRows(labelledFirst, labelledEnd);
    if (wholeStanzas) {
      first = labelledFirst;
      end = labelledEnd;
    }
  }
  WriteRows(first, end, end);
  if (first <= lateFrom_ && end > lateFrom_) lateFrom_ = end >= rowCount_ ? kNothingLate : end;
}

void SyllableRows::WriteSomeLateRows(int rows) {
  if (lateFrom_ == kNothingLate) return;
  WriteLateRows(lateFrom_, lateFrom_ + rows, true);
}

std::vector<std::string_view> SyllableRows::CopyLines(Text text, int first, int end,
                                                      std::string& copy) {
  TextLines& t = texts_[text];
  LineFinder& finder = lines_.Of(text);
  const int from = finder.StartOfLine(first);
  const int to = finder.StartOfLine(end);
  copy = TextRange(t.buffer, from, to);
  std::vector<std::string_view> lines;
  lines.reserve(static_cast<size_t>(end - first));
  size_t at = 0;
  for (int k = first; k < end; ++k) {
    if (at >= copy.size()) {
      lines.emplace_back();
      continue;
    }
    size_t feed = copy.find('\n', at);
    if (feed == std::string::npos) feed = copy.size();
    copy[feed] = '\0';   // at size(), the string's own terminator
    lines.emplace_back(copy.data() + at, feed - at);
    at = feed + 1;
  }
  return lines;
}

void SyllableRows::CountLines(Text text, int first, int end) {
  std::string copy;
  const int from = lines_.Of(text).StartOfLine(first);
  const std::vector<std::string_view> lines = CopyLines(text, first, end, copy);
  for (int k = first; k < end; ++k) {
    const std::string_view line = lines[static_cast<size_t>(k - first)];
    if (line.empty()) {
      ReadLine(text, k, from, "");
    } else {
      ReadLine(text, k, from + static_cast<int>(line.data() - copy.data()), line);
    }
  }
}

void SyllableRows::ReadLine(Text text, int k, int start, std::string_view line) {
  TextLines& t = texts_[text];
  const size_t row = static_cast<size_t>(k);
  t.counts[row] = t.tally.CountLine(start, line);
  t.rhymeNumbers[row] = labeller_.ReadLine(line);
  if (text == kOriginal) blank_[row] = RhymeScheme::IsBlankLine(line) ? 1 : 0;
}

bool SyllableRows::CountEditedLines(Text text, const RowEdit& rows, const CharacterEdit& edit) {
  const int kLongLine = LineTally::kLongLine;
  TextLines& t = texts_[text];
  Fl_Text_Buffer* buffer = t.buffer;
  // The new lines: the first and last from the finder, those between them
  // from the inserted text's line feeds.
  LineFinder& finder = lines_.Of(text);
  const int editEnd = edit.pos + edit.nInserted;
  std::vector<int> starts{finder.StartOfLine(rows.row)};
  const int end = finder.StartOfLine(rows.LastLine() + 1);
  if (end - starts.front() < kLongLine) return false;
  const std::string inserted = TextRange(buffer, edit.pos, editEnd);
  for (size_t feed = 0; (feed = inserted.find('\n', feed)) != std::string::npos; ++feed)
    starts.push_back(edit.pos + static_cast<int>(feed) + 1);
  starts.push_back(end > starts.back() && buffer->byte_at(end - 1) == '\n' ? end : end + 1);
  for (size_t k = 0; k + 1 < starts.size(); ++k) {
    const int row = rows.row + static_cast<int>(k);
    const int start = starts[k], lineEnd = starts[k + 1] - 1;
    const std::optional<int> count = lineEnd - start >= kLongLine ? t.tally.CountOf(start, lineEnd) : std::nullopt;
    if (count) {
      // A long line's last word, read from its end: whole when a byte that
      // is no part of a word stands before it there. Then the line is not
      // blank.
      const std::string tail = TextRange(buffer, lineEnd - kLongLine, lineEnd);
      const std::string_view lastWord = RhymeScheme::GetLastWord(tail);
      size_t wordStart = static_cast<size_t>(lastWord.data() - tail.data());
      while (wordStart > 0 && tail[wordStart - 1] == '\'') --wordStart;
      if (!lastWord.empty() && wordStart > 0) {
        t.counts[static_cast<size_t>(row)] = *count;
        t.rhymeNumbers[static_cast<size_t>(row)] = labeller_.ReadLine(tail);
        if (text == kOriginal) blank_[static_cast<size_t>(row)] = 0;
        continue;
      }
    }
    const std::string line = TextRange(buffer, start, lineEnd);
    ReadLine(text, row, start, line);
  }
  return true;
}

// A long stanza is kept labelled, its letters read row by row as they are
// written; short ones, which cost little, are labelled afresh into the
// copies and leave the long one kept (a Return that splits a long stanza
// labels a short one beside it). True when the stanza is kept.
bool SyllableRows::LabelStanza(Text text, const int* numbers, size_t count) {
  if (count >= kLongStanzaLines) {
    stanzas_[text].Label(numbers, count);
    return true;
  }
  labeller_.LabelNumberedLines(numbers, count, shortLabels_[text]);
  return false;
}

bool SyllableRows::ForgetWordsWhenTooMany() {
  if (!labeller_.ForgetWordsWhenTooMany()) return false;
  for (StanzaLabels& stanza : stanzas_) stanza.Forget();
  return true;
}

const int* SyllableRows::RhymeNumbers(Text text, int first, int end, std::vector<int>& padded) const {
  const std::vector<int>& numbers = texts_[text].rhymeNumbers;
  if (static_cast<size_t>(end) <= numbers.size()) return numbers.data() + first;
  padded.assign(static_cast<size_t>(end - first), RhymeScheme::kBlankLine);
  const int to = std::min(end, static_cast<int>(numbers.size()));
  if (first < to) std::copy(numbers.begin() + first, numbers.begin() + to, padded.begin());
  return padded.data();
}

void SyllableRows::LabelRows(int first, int end) {
  const size_t n = static_cast<size_t>(end - first);
  labelledFirst_ = first;
  labelledEnd_ = end;
  stanzasUsed_ = 0;
  copied_ = false;
  std::vector<int> originalPadded, parodyPadded;
  // Rows past the original's end have blank lines.
  auto isBlank = [&](size_t i) {
    const size_t line = static_cast<size_t>(first) + i;
    return line >= blank_.size() || blank_[line];
  };
  auto nextBlank = [&](size_t i) {
    const size_t line = static_cast<size_t>(first) + i;
    if (line >= blank_.size()) return i;
    const void* found = memchr(blank_.data() + line, 1, blank_.size() - line);
    const size_t blank = found ? static_cast<size_t>(static_cast<const char*>(found) - blank_.data()) : blank_.size();
    return std::min(n, blank - static_cast<size_t>(first));
  };
  size_t kept = kNoStanza;
  size_t from = 0;
  while (from < n) {
    while (from < n && isBlank(from)) ++from;
    const size_t to = from < n ? nextBlank(from) : from;
    if (to == from) break;
    // The parody's lines of the same rows are labelled as a stanza of their
    // own, line n with line n, and its labels that break the original's
    // scheme are marked.
    const int stanzaFirst = first + static_cast<int>(from), stanzaEnd = first + static_cast<int>(to);
    const int* originalNumbers = RhymeNumbers(kOriginal, stanzaFirst, stanzaEnd, originalPadded);
    const int* parodyNumbers = RhymeNumbers(kParody, stanzaFirst, stanzaEnd, parodyPadded);
    // Another long stanza takes the place of the one kept, whose letters
    // are copied first.
    if (kept != kNoStanza && to - from >= kLongStanzaLines) CopyKeptStanza(labelledStanzas_[kept]);
    const bool long_ = LabelStanza(kOriginal, originalNumbers, to - from);
    LabelStanza(kParody, parodyNumbers, to - from);
    if (stanzasUsed_ == labelledStanzas_.size()) labelledStanzas_.emplace_back();
    LabelledStanza& stanza = labelledStanzas_[stanzasUsed_++];
    stanza.first = stanzaFirst;
    stanza.end = stanzaEnd;
    stanza.kept = long_;
    if (long_) {
      kept = stanzasUsed_ - 1;
      JudgeKeptStanza(stanzaFirst, stanzaEnd);
    } else {
      CopyLabels(from, shortLabels_[kOriginal], shortLabels_[kParody]);
      RhymeScheme::GetGroupParodyLabels(shortLabels_[kOriginal], shortLabels_[kParody], to - from,
                                        stanza.groupLabels);
    }
    from = to;
  }
}

// The kept stanza's judging follows its groups' changes when the stanza
// is the one judged last, its lines stood where they stood, and only one
// text's groups changed; otherwise it is judged from all its lines.
void SyllableRows::JudgeKeptStanza(int first, int end) {
  const StanzaLabels& original = stanzas_[kOriginal];
  const StanzaLabels& parody = stanzas_[kParody];
  const std::vector<int>& originalGroups = original.Groups();
  const std::vector<int>& parodyGroups = parody.Groups();
  const bool follows = judgedFirst_ == first && judgedEnd_ == end && original.LinesKept() && parody.LinesKept() &&
                       (original.RegroupedLines().empty() || parody.RegroupedLines().empty());
  judgedFirst_ = first;
  judgedEnd_ = end;
  if (follows) {
    for (const StanzaLabels::Regrouped& line : original.RegroupedLines()) {
      keptJudge_.Remove(line.group, parodyGroups[line.line]);
    }
    for (const StanzaLabels::Regrouped& line : parody.RegroupedLines()) {
      keptJudge_.Remove(originalGroups[line.line], line.group);
    }
    for (const StanzaLabels* text : {&original, &parody}) {
      for (const StanzaLabels::Regrouped& line : text->RegroupedLines()) {
        keptJudge_.Add(originalGroups[line.line], parodyGroups[line.line]);
      }
    }
    if (!keptJudge_.Stale()) return;
  }
  keptJudge_.Judge(originalGroups, parodyGroups, static_cast<size_t>(end - first));
}

void SyllableRows::CopyLabels(size_t at, const std::vector<int>& original, const std::vector<int>& parody) {
  if (!copied_) {
    const size_t n = static_cast<size_t>(labelledEnd_ - labelledFirst_);
    originalCopy_.assign(n, RhymeScheme::kBlank);
    parodyCopy_.assign(n, RhymeScheme::kBlank);
    copied_ = true;
  }
  std::copy(original.begin(), original.end(), originalCopy_.begin() + static_cast<long>(at));
  std::copy(parody.begin(), parody.end(), parodyCopy_.begin() + static_cast<long>(at));
}

void SyllableRows::CopyKeptStanza(LabelledStanza& stanza) {
  const size_t count = static_cast<size_t>(stanza.end - stanza.first);
  std::vector<int> letters[2];
  for (Text text : {kOriginal, kParody}) {
    letters[text].resize(count);
    for (size_t i = 0; i < count; ++i) letters[text][i] = stanzas_[text].LetterOf(i);
  }
  CopyLabels(static_cast<size_t>(stanza.first - labelledFirst_), letters[kOriginal], letters[kParody]);
  RhymeScheme::GetGroupParodyLabels(letters[kOriginal], letters[kParody], count, stanza.groupLabels);
  stanza.kept = false;
}

const SyllableRows::LabelledStanza* SyllableRows::StanzaOf(int k) const {
  const auto stanzasEnd = labelledStanzas_.begin() + static_cast<long>(stanzasUsed_);
  const auto after = std::upper_bound(labelledStanzas_.begin(), stanzasEnd, k,
                                      [](int row, const LabelledStanza& s) { return row < s.first; });
  if (after == labelledStanzas_.begin() || k >= (after - 1)->end) return nullptr;
  return &*(after - 1);
}

SyllableRows::RowLabels SyllableRows::LabelsOfRow(int k) const {
  const LabelledStanza* stanza = StanzaOf(k);
  if (stanza == nullptr) return {RhymeScheme::kBlank, RhymeScheme::kBlank, false};
  if (stanza->kept) {
    const size_t i = static_cast<size_t>(k - stanza->first);
    const int originalGroup = stanzas_[kOriginal].Groups()[i], parodyGroup = stanzas_[kParody].Groups()[i];
    return {stanzas_[kOriginal].LetterOf(i), stanzas_[kParody].LetterOf(i),
            keptJudge_.IsBroken(originalGroup, parodyGroup)};
  }
  const size_t i = static_cast<size_t>(k - labelledFirst_);
  return {originalCopy_[i], parodyCopy_[i],
          RhymeScheme::IsBrokenLine(stanza->groupLabels, originalCopy_[i], parodyCopy_[i])};
}

void SyllableRows::WriteRows(int first, int end, int oldEnd, bool keepLabels) {
  const size_t length = static_cast<size_t>(RowLength());
  std::string keptRows, keptStyles;
  if (labels_ && keepLabels) {
    keptRows = OldRows(rows_, first, end);
    keptStyles = OldRows(styles_, first, end);
  }
  std::string rows, styles;
  rows.reserve(static_cast<size_t>(end - first) * length);
  styles.reserve(static_cast<size_t>(end - first) * length);
  const std::vector<int>& original = texts_[kOriginal].counts;
  const std::vector<int>& parody = texts_[kParody].counts;
  for (int k = first; k < end; ++k) {
    // Past the end of the shorter text its lines are empty.
    const size_t row = static_cast<size_t>(k);
    const int originalCount = row < original.size() ? original[row] : 0;
    const int parodyCount = row < parody.size() ? parody[row] : 0;
    AppendCounts(rows, originalCount, parodyCount);
    const char code = ParodyStyle(originalCount, parodyCount);
    styles += {'A', 'A', 'A', code, code};
    const size_t i = row - static_cast<size_t>(first);
    if (labels_ && keepLabels) {
      const size_t labelsAt = i * length + kCountsLength - 1;
      rows.append(keptRows, labelsAt, kLabelsLength);
      styles.append(keptStyles, labelsAt, kLabelsLength);
    } else if (labels_) {
      const RowLabels labels = LabelsOfRow(k);
      AppendLabel(rows, labels.original);
      AppendLabel(rows, labels.parody);
      const char labelStyle = labels.broken ? 'C' : 'A';
      styles += {'A', 'A', 'A', 'A', labelStyle, labelStyle};
    }
    rows += '\n';
    styles += 'A';
  }
  // Styles first, so the column never shows rows without their styles.
  if (oldEnd < 0) {
    styles_->text(styles.c_str());
    rows_->text(rows.c_str());
    return;
  }
  ReplaceRows(first, oldEnd, rows, styles);
}

std::string SyllableRows::OldRows(Fl_Text_Buffer* buffer, int first, int end) const {
  return TextRange(buffer, first * RowLength(), end * RowLength());
}

// Rows that come out as they were, at either end (an Enter beside the other
// text's end moves only empty lines), are left alone, so that the column
// redraws only what changed.
void SyllableRows::ReplaceRows(int first, int oldEnd, const std::string& rows,
                               const std::string& styles) {
  const size_t length = static_cast<size_t>(RowLength());
  const std::string oldRows = OldRows(rows_, first, oldEnd);
  const std::string oldStyles = OldRows(styles_, first, oldEnd);
  const size_t newCount = rows.size() / length, oldCount = oldRows.size() / length;
  auto same = [&](size_t newRow, size_t oldRow) {
    return rows.compare(newRow * length, length, oldRows, oldRow * length, length) == 0 &&
           styles.compare(newRow * length, length, oldStyles, oldRow * length, length) == 0;
  };
  const EqualEnds ends = FindEqualEnds(oldCount, newCount, same);
  const size_t head = ends.head, tail = ends.tail;
  if (head == newCount && head == oldCount) return;
  const int from = (first + static_cast<int>(head)) * RowLength();
  const int to = (oldEnd - static_cast<int>(tail)) * RowLength();
  const size_t keep = (newCount - head - tail) * length;
  styles_->replace(from, to, styles.substr(head * length, keep).c_str());
  rows_->replace(from, to, rows.substr(head * length, keep).c_str());
}

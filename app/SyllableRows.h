// SyllableRows: the rows of the syllable column between the lyrics, kept
// in step with edits of the two texts row by row. Row k pairs line k of the
// original with line k of the parody: " 7 12\n", the original's count then
// the parody's, the parody's coloured by how it compares; with the rhyme
// scheme shown also the two rhyme labels, " 7 12 A  B \n", the parody's red
// where it breaks the original's scheme. Every row has the same length, so
// row k starts at k times that length in the column's buffers.
//
// Each text's syllable count per line is kept, and which original lines are
// blank (the stanza breaks). An edit recounts only the lines it changed and
// rewrites only the rows whose content may differ: the changed lines' rows,
// widened to whole stanzas when the labels are shown (a stanza's labels are
// numbered in order of appearance, so one line can change them all), unless
// the changed lines' rhyme words (their last words, and which are blank) are
// the ones they had: then the labels stay as they are. The labeller reads
// each line's rhyme word once, into a number, and each text's last long
// stanza is kept labelled (StanzaLabels) and judged (BrokenGroups), so
// relabelling it costs about the lines whose group the edit changed, and a
// row's letters are read as it is written; of its rows only those the edit
// changed and those shown are written at once, the rest are late. When an
// edit adds or removes line breaks, the edited text's lines below it pair
// with other lines of the other text: every row from the edit down changes.
// Those the parody editor shows are written at once; the rest are late,
// written from the kept counts a stanza at a time in idle time, or as soon
// as they are shown. Until then a late row is only a row of the right
// length, which no one sees.
#ifndef TAVLEN_APP_SYLLABLEROWS_H
#define TAVLEN_APP_SYLLABLEROWS_H

#include <FL/Fl_Text_Buffer.H>

#include <string>
#include <string_view>
#include <vector>

#include "app/LineTally.h"
#include "app/LyricsLines.h"
#include "formats/RowEdit.h"
#include "rhyme/BrokenGroups.h"
#include "rhyme/RhymeDictionary.h"
#include "rhyme/RhymeScheme.h"
#include "rhyme/StanzaLabels.h"

class SyllableRows {
public:
  typedef LyricsLines::Text Text;
  static constexpr Text kOriginal = LyricsLines::kOriginal;
  static constexpr Text kParody = LyricsLines::kParody;

  // The texts are those of lines; rows and styles are the column's text and
  // style buffers.
  SyllableRows(RhymeDictionary& dictionary, LyricsLines& lines, Fl_Text_Buffer* rows,
               Fl_Text_Buffer* styles);

  // Reads both texts anew and writes every row: counting is false without a
  // dictionary (no rows at all), labels whether the rhyme scheme is shown.
  void Rebuild(bool counting, bool labels);

  // The characters an edit replaced, as the modify callback tells them.
  struct CharacterEdit {
    int pos;
    int nInserted;
    int nDeleted;
  };

  // From a lyrics buffer's modify callback, with the edit in lines
  // (LyricsLines::Edited): rewrites the rows the edit touched. Rows outside
  // the shown ones, shownFirst..shownEnd-1, that the edit moved or
  // relabelled may be left late. Only for rows that are Current(). With
  // the characters, an edit that leaves a long line (typed in, split or
  // joined) counts it from its tally (LineTally), which reads only the
  // words around the edit.
  void Edited(Text text, const RowEdit& edit, int shownFirst, int shownEnd,
              const CharacterEdit* characters = nullptr);

  // Some rows are late.
  bool Late() const { return lateFrom_ != kNothingLate; }
  // Writes the late rows among first..end-1 (labelled as whole stanzas).
  void WriteLateRows(int first, int end);
  // Writes late rows from the first of them, whole stanzas, at least rows
  // of them (or all that are left).
  void WriteSomeLateRows(int rows);

  // The kept rows match the texts: rebuilt since made, and no text changed
  // since without Edited (a quiet fill calls Outdated()).
  bool Current() const { return current_; }
  void Outdated() { current_ = false; }

  bool Holds(const LyricsLines& lines, const Fl_Text_Buffer* rows, const Fl_Text_Buffer* styles) const {
    return &lines_ == &lines && rows_ == rows && styles_ == styles;
  }

  // Appends a row's counts part, " 7 12": two characters each, "**" for a
  // count that does not fit.
  static void AppendCounts(std::string& row, int original, int parody);

private:
  struct TextLines {
    Fl_Text_Buffer* buffer;
    int breaks;                // line feeds in the text: lines - 1
    std::vector<int> counts;   // syllables per line, breaks + 1 of them
    // The labeller's reading of each line (RhymeScheme::ReadLine), so that
    // labelling reads no text.
    std::vector<int> rhymeNumbers;
    LineTally tally;
  };

  // A private copy of lines first..end-1 of a text (empty past its end),
  // each ended by a NUL in place of its line feed.
  std::vector<std::string_view> CopyLines(Text text, int first, int end, std::string& copy);
  void CountLines(Text text, int first, int end);
  // What CountLines reads of the lines an edit made when one of them is
  // long (typed in, or split or joined by a Return or a Backspace): the
  // short ones whole, and a long one's count from the tally and its last
  // word from its end, unless the tally does not cover it or its end holds
  // no whole word: then it is read whole. False when every line is short
  // (then all are read whole).
  bool CountEditedLines(Text text, const RowEdit& rows, const CharacterEdit& edit);
  // Line k of a text, at start, read whole: its count, number and blankness.
  void ReadLine(Text text, int k, int start, std::string_view line);
  // Rows first..end-1 written over the column's rows first..oldEnd-1 (with
  // oldEnd < 0, over all of the column); with keepLabels (rows that stand
  // where they stood, first..end-1 again), their labels are left as written,
  // else taken from the last LabelRows, which covered them.
  void WriteRows(int first, int end, int oldEnd, bool keepLabels = false);
  // The kept numbers of lines first..end-1 of a text.
  std::vector<int> KeptNumbers(Text text, int first, int end) const;
  // Their numbers for the labeller, in place or, past the text's end,
  // copied into padded with blank lines after them.
  const int* RhymeNumbers(Text text, int first, int end, std::vector<int>& padded) const;
  // Every line's number read again from the texts, after the labeller
  // forgot its words.
  void RenumberLines();
  // The labeller's ForgetWordsWhenTooMany, which also forgets the stanzas
  // kept (their numbers then mean other words).
  bool ForgetWordsWhenTooMany();
  // Labels one stanza of a text from its lines' numbers: kept in stanzas_
  // (true) or in shortLabels_, valid until the text's next stanza is
  // labelled.
  static constexpr size_t kLongStanzaLines = 256;
  bool LabelStanza(Text text, const int* numbers, size_t count);
  // The rhyme labels of rows first..end-1, whole stanzas, which WriteRows
  // then reads.
  void LabelRows(int first, int end);
  // Short stanzas' labels into the copies, from row labelledFirst_ + at.
  void CopyLabels(size_t at, const std::vector<int>& original, const std::vector<int>& parody);
  // The kept stanza's letters into the copies, before another long stanza
  // is labelled in its place.
  struct LabelledStanza;
  void CopyKeptStanza(LabelledStanza& stanza);
  // The broken groups of the kept stanza, rows first..end-1.
  void JudgeKeptStanza(int first, int end);
  // What the last LabelRows gives row k: its two labels, and whether the
  // parody's breaks the original's scheme.
  struct RowLabels {
    int original;
    int parody;
    bool broken;
  };
  const LabelledStanza* StanzaOf(int k) const;
  RowLabels LabelsOfRow(int k) const;
  // With wholeStanzas, the late rows' whole stanzas are written.
  void WriteLateRows(int first, int end, bool wholeStanzas);
  // The column's rows first..end-1 as they stand in one of its buffers.
  std::string OldRows(Fl_Text_Buffer* buffer, int first, int end) const;
  // Puts rows (and their styles) in place of the column's rows
  // first..oldEnd-1, changing only those that differ.
  void ReplaceRows(int first, int oldEnd, const std::string& rows, const std::string& styles);
  int RowLength() const;

  RhymeDictionary& dictionary_;
  RhymeScheme labeller_;
  // Per text, the last long stanza labelled, kept so that labelling it
  // again after an edit costs about the lines the edit changed; and the
  // labels of the last short one.
  StanzaLabels stanzas_[2];
  // Which groups of the kept stanza the parody breaks, and which rows
  // that stanza had when judged.
  BrokenGroups keptJudge_;
  int judgedFirst_ = -1;
  int judgedEnd_ = -1;
  std::vector<int> shortLabels_[2];
  LyricsLines& lines_;
  TextLines texts_[2];
  Fl_Text_Buffer* rows_;
  Fl_Text_Buffer* styles_;
  std::vector<char> blank_;    // per original line: 1 when it holds nothing but blanks
  int rowCount_ = 0;
  bool counting_ = false;
  bool labels_ = false;
  bool current_ = false;
  // Rows from here to the end may be out of date.
  static constexpr int kNothingLate = 1 << 30;
  int lateFrom_ = kNothingLate;
  // The last LabelRows, rows labelledFirst_..labelledEnd_-1: per stanza
  // whether it is the long one kept (its letters read from stanzas_ as
  // rows are written, its broken groups in keptJudge_) or its labels were
  // copied, with its groups' parody labels, which tell the broken rows.
  struct LabelledStanza {
    int first;
    int end;
    bool kept;
    std::vector<int> groupLabels;   // RhymeScheme::GetGroupParodyLabels, when not kept
  };
  static constexpr size_t kNoStanza = static_cast<size_t>(-1);
  int labelledFirst_ = 0;
  int labelledEnd_ = 0;
  bool copied_ = false;
  std::vector<int> originalCopy_, parodyCopy_;
  std::vector<LabelledStanza> labelledStanzas_;
  size_t stanzasUsed_ = 0;
};

#endif

// StanzaLabels: the rhyme scheme of one stanza kept from one labelling to
// the next, so that labelling it again after an edit reads the keys of
// about the lines the edit changed rather than of the whole stanza. The
// labels are always exactly what RhymeScheme::LabelNumberedLines gives for
// the same lines.
//
// Each line's partner is kept: the nearest earlier line that has one of
// the keys it looks for (RhymeScheme), or none. A line's label is its
// partner's, or the next new one. The edit is found by comparing the lines
// with those kept: a run of lines replaced. Outside it a line's partner can
// change only through a key that a replaced line, old or new, published,
// and only until a line outside publishes that key again or no line
// further down looks for it. The lines above the edit keep their partners;
// the edited ones are matched against the lines above them; a line below
// that looks for such a key takes its kept partner or a nearer edited line
// (or, if its partner was replaced, the nearest match above the edit); all
// others keep theirs, moved with their lines.
//
// A line's letter is not kept, since letters are numbered by first
// appearance and one new first line renumbers every later group. Each line
// keeps its group instead, a number that stays with the group from edit to
// edit, and each group its first line (its root); a line's letter is how
// many roots stand before its group's, read when asked. An edit changes the
// group of a line whose partner changed or whose partner's group changed:
// those are found by following, down from the edit, the keys whose last
// line changed group. A group whose first line the edit replaced passes to
// the first of its lines that stands alone now, or to the edited line they
// join, so that its other lines keep their group: in "sea / sea / sea" the
// top line edited to "seas", the second line becomes the group's root and
// the third keeps its group and its partner, with no change to follow. A
// group that joins another (its first line found a partner) changes on
// every line, as their letters do.
#ifndef TAVLEN_RHYME_STANZALABELS_H
#define TAVLEN_RHYME_STANZALABELS_H

#include <cstddef>
#include <vector>

#include "rhyme/RhymeScheme.h"

class StanzaLabels {
public:
  // Keeps a reference to the labeller, which numbers the lines.
  explicit StanzaLabels(RhymeScheme& labeller);

  // Labels a stanza of count lines, each numbered by the labeller's
  // ReadLine.
  void Label(const int* lines, size_t count);
  // The label of line i of the stanza last labelled, as
  // RhymeScheme::LabelNumberedLines gives it.
  int LetterOf(size_t i) const;
  // Per line of that stanza its group (RhymeScheme::kBlank for a blank
  // line): lines share a group exactly when they share a label, but a
  // group's number does not follow the order of appearance.
  const std::vector<int>& Groups() const { return groups_; }
  // Whether the last Label left every line where it stood (lines were
  // replaced in place, or none): then RegroupedLines lists, each once, the
  // lines whose group it may have changed, with the group each had before.
  struct Regrouped {
    size_t line;
    int group;
  };
  bool LinesKept() const { return linesKept_; }
  const std::vector<Regrouped>& RegroupedLines() const { return regrouped_; }
  // The labeller forgot its words: the lines kept mean nothing now.
  void Forget();

private:
  static constexpr int kNone = -1;
  static constexpr int kReplaced = -2;   // a partner the edit replaced, while the edit is followed
  // A group's root while it has none: gone until a line claims it, or free
  // for a new group.
  static constexpr int kGone = -1;
  static constexpr int kFree = -2;
  static constexpr unsigned char kLooksForFollowed = 1;
  static constexpr unsigned char kPublishesFollowed = 2;

  // How many lines (up to most) the first count of lines and the kept
  // ones, less their last cut, end with alike, not counting the first first
  // of them.
  size_t CommonTail(const int* lines, size_t count, size_t first, size_t cut = 0,
                    size_t most = static_cast<size_t>(-1)) const;
  // Whether the stanza's end moved: the kept lines' last cut went out past
  // it, or the new lines' last added came in.
  void FindMovedEnd(const int* lines, size_t count, size_t first, size_t* cut, size_t* added) const;
  void DropLastLines(size_t n);
  bool ReplaceChangedRuns(const int* lines, size_t count, size_t first, size_t most);
  // Every partner found again, from the first line.
  void FindAllPartners(const int* lines, size_t count);
  // The partners of the edit's lines first..newEnd-1, which replaced the
  // kept lines first..oldEnd-1, and of the lines below it, with the groups
  // of every line whose group changed.
  void FindPartnersAfterEdit(const int* lines, size_t count, size_t first, size_t oldEnd, size_t newEnd);
  // The partner of line i below the edit, whose kept partner (moved with
  // it, or kReplaced) partners_[i] holds.
  int PartnerBelowEdit(const int* lines, size_t i, size_t first, size_t newEnd);
  // The nearest of lines to-1..from-1 that has a key line i looks for, or kNone.
  int NearestSharer(const int* lines, size_t i, size_t from, size_t to);
  // Whether a line numbered earlier has a key that a line numbered line
  // looks for, remembered by number until StartSharing for another line
  // (or the words are forgotten).
  bool Shares(int earlier, int line) {
    if (earlier == RhymeScheme::kBlankLine) return false;
    const size_t number = static_cast<size_t>(earlier);
    return shareRound_[number] == shareRound ? shares_[number] != 0 : ReadShares(earlier, line);
  }
  bool ReadShares(int earlier, int line);
  void StartSharing(int line);
  // Whether a line so numbered looks for or publishes a followed key,
  // remembered by number until the followed keys change.
  unsigned char FollowedKeys(int line) {
    if (line == RhymeScheme::kBlankLine) return 0;
    const size_t number = static_cast<size_t>(line);
    return followRound_[number] == followRound ? followed_[number] : ReadFollowedKeys(line);
  }
  unsigned char ReadFollowedKeys(int line);
  void StopFollowing(size_t key, size_t* followed);
  // Counts how many of the lines look for each key, up (by) or down.
  void CountProbes(const int* lines, size_t from, size_t to, int by);
  // The partner of line i from the keys' last lines, and its own keys
  // entered there.
  int ProbeAndPublish(const int* lines, size_t i);
  void Publish(int line, size_t i);
  void StartRound();

  // Groups: a new one rooted at line i; the groups and roots of the kept
  // lines moved by an edit that replaced first..oldEnd-1 by first..newEnd-1
  // (the groups of replaced roots gone); an edited line's group from its
  // partner; a line's below the edit, true when it changed.
  int NewGroup(size_t i);
  void MoveGroups(size_t first, size_t oldEnd, size_t newEnd);
  void GroupEditedLine(const int* lines, size_t i);
  bool RegroupBelowEdit(size_t i, int oldPartner, size_t first, size_t newEnd);
  // Line i's group is about to change: noted with the group it has.
  void NoteRegrouped(size_t i);
  void InsertRoot(size_t i);
  void EraseRoot(size_t i);
  void LoseRoot(int group);
  // The gone groups that no line claimed have no lines left.
  void FreeGoneGroups();

  RhymeScheme& labeller_;
  bool known_ = false;
  std::vector<int> lines_;      // the stanza as last labelled
  std::vector<int> partners_;   // per line, or kNone
  std::vector<int> groups_;     // per line, or RhymeScheme::kBlank
  std::vector<int> groupRoot_;  // per group: its first line, kGone or kFree
  std::vector<int> roots_;      // every group's first line, in order
  std::vector<int> freeGroups_;
  std::vector<int> goneGroups_;   // this round's
  // Per group: made this round for an edited line and joined by no line
  // below the edit yet, so that it can take the number of a gone group.
  std::vector<unsigned> provisionalRound_;
  bool linesKept_ = false;
  std::vector<Regrouped> regrouped_;
  std::vector<unsigned> notedRound_;   // per line: noted in the Label call of that number
  unsigned labelRound_ = 0;
  std::vector<int> working_;    // ReplaceChangedRuns' copy, kept so it is not allocated anew
  // By key number: how many of the stanza's lines look for the key.
  std::vector<int> probes_;
  // Scratch by key number, valid where keyRound_ holds the current round:
  // the last line that published the key, and for a key an edit touched,
  // how many lines further down may still look for it.
  std::vector<unsigned> keyRound_;
  std::vector<int> lastLine_;
  std::vector<unsigned> liveRound_;
  std::vector<int> probesLeft_;
  unsigned round_ = 0;
  // Scratch by line number (a word): Shares and FollowedKeys remembered.
  std::vector<unsigned> shareRound_;
  std::vector<unsigned char> shares_;
  unsigned shareRound = 0;
  int sharingLine_ = RhymeScheme::kBlankLine;
  std::vector<unsigned> followRound_;
  std::vector<unsigned char> followed_;
  unsigned followRound = 0;
};

#endif

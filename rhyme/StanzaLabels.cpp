#include "rhyme/StanzaLabels.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Long runs of numbers are compared a block at a time with memcmp, many
// times faster than number by number.
const size_t kComparedBlock = 64;

// How many of n numbers the runs from a and b begin with alike.
size_t SameStart(const int* a, const int* b, size_t n) {
  size_t same = 0;
  while (same + kComparedBlock <= n && memcmp(a + same, b + same, kComparedBlock * sizeof(int)) == 0) {
    same += kComparedBlock;
  }
  while (same < n && a[same] == b[same]) ++same;
  return same;
}

// How many of n numbers the runs ending before aEnd and bEnd end with alike.
size_t SameEnd(const int* aEnd, const int* bEnd, size_t n) {
  size_t same = 0;
  while (same + kComparedBlock <= n &&
         memcmp(aEnd - same - kComparedBlock, bEnd - same - kComparedBlock, kComparedBlock * sizeof(int)) == 0) {
    same += kComparedBlock;
  }
  while (same < n && aEnd[-1 - static_cast<long>(same)] == bEnd[-1 - static_cast<long>(same)]) ++same;
  return same;
}

}  // namespace

StanzaLabels::StanzaLabels(RhymeScheme& labeller) : labeller_(labeller) {}

void StanzaLabels::Forget() {
  known_ = false;
  sharingLine_ = RhymeScheme::kBlankLine;
  lines_.clear();
  partners_.clear();
  groups_.clear();
  groupRoot_.clear();
  roots_.clear();
  freeGroups_.clear();
  probes_.clear();
}

void StanzaLabels::Label(const int* lines, size_t count) {
  linesKept_ = true;
  regrouped_.clear();
  notedRound_.resize(count, 0);
  if (++labelRound_ == 0) {
    std::fill(notedRound_.begin(), notedRound_.end(), 0);
    labelRound_ = 1;
  }
  if (!known_) {
    FindAllPartners(lines, count);
    return;
  }
  const size_t shorter = std::min(count, lines_.size());
  const size_t first = SameStart(lines, lines_.data(), shorter);
  if (first == count && count == lines_.size()) return;
  // The edit: the lines between those both stanzas begin and end with.
  // Where the stanza ends at the other text's end, an edit that adds or
  // removes lines also moves lines out past that end or in from it: those
  // are taken off, or added, as an edit of their own at the end.
  size_t cut = 0, added = 0;
  FindMovedEnd(lines, count, first, &cut, &added);
  const size_t edited = count - added;
  const size_t same = CommonTail(lines, edited, first, cut);
  const size_t changed = (lines_.size() - cut - same - first) + (edited - same - first);
  const size_t kManyLines = 256;
  if (changed > kManyLines && count == lines_.size() && ReplaceChangedRuns(lines, count, first, changed / 8)) {
    return;
  }
  if (cut > 0) DropLastLines(cut);
  FindPartnersAfterEdit(lines, edited, first, lines_.size() - same, edited - same);
  if (added > 0) FindPartnersAfterEdit(lines, count, edited, edited, count);
}

int StanzaLabels::LetterOf(size_t i) const {
  const int group = groups_[i];
  if (group == RhymeScheme::kBlank) return RhymeScheme::kBlank;
  const int root = groupRoot_[static_cast<size_t>(group)];
  return static_cast<int>(std::lower_bound(roots_.begin(), roots_.end(), root) - roots_.begin());
}

// Lines that end alike in long runs (a stanza on one rhyme) hide where
// lines moved: every line stands beside one that ends as it does but at
// the runs' ends. The lines that differ where they stand are then few, and
// each run of them is replaced as an edit of its own, in a copy of the
// kept lines that takes the runs one by one. False, doing nothing, when
// more than most lines differ.
bool StanzaLabels::ReplaceChangedRuns(const int* lines, size_t count, size_t first, size_t most) {
  const size_t kJoinedGap = 16;
  std::vector<std::pair<size_t, size_t>> runs;
  size_t differing = 0;
  for (size_t i = first; i < count; ++i) {
    if (lines[i] == lines_[i]) continue;
    if (++differing > most) return false;
    if (!runs.empty() && i <= runs.back().second + kJoinedGap) {
      runs.back().second = i + 1;
    } else {
      runs.emplace_back(i, i + 1);
    }
  }
  working_.assign(lines_.begin(), lines_.end());
  for (const auto& run : runs) {
    std::copy(lines + run.first, lines + run.second, working_.begin() + static_cast<long>(run.first));
    FindPartnersAfterEdit(working_.data(), count, run.first, run.second, run.second);
  }
  return true;
}

size_t StanzaLabels::CommonTail(const int* lines, size_t count, size_t first, size_t cut, size_t most) const {
  const size_t kept = lines_.size() - cut;
  most = std::min(most, std::min(count, kept) - std::min(first, std::min(count, kept)));
  return SameEnd(lines + count, lines_.data() + kept, most);
}

// The ends tried are those moved by up to a few hundred lines (a paste),
// each judged by the last lines it matches, up to a limit, so that a stanza
// whose last lines all end alike costs no more: whichever leaves the
// fewest lines to find partners for is taken (the nearest on a tie).
void StanzaLabels::FindMovedEnd(const int* lines, size_t count, size_t first, size_t* cut, size_t* added) const {
  const size_t kMostMoved = 256;
  const size_t kLinesJudged = 64;
  const size_t kept = lines_.size();
  auto cost = [&](size_t oldEnd, size_t newEnd, size_t same, size_t moved) {
    return (oldEnd - first - same) + (newEnd - first - same) + moved;
  };
  size_t best = cost(kept, count, CommonTail(lines, count, first, 0, kLinesJudged), 0);
  for (size_t moved = 1; moved <= kMostMoved; ++moved) {
    // Each side's last line is compared first, which rules out most ends.
    if (kept >= first + moved && kept > moved && count > 0 && lines[count - 1] == lines_[kept - 1 - moved]) {
      const size_t c = cost(kept - moved, count, CommonTail(lines, count, first, moved, kLinesJudged), moved);
      if (c < best) {
        best = c;
        *cut = moved;
        *added = 0;
      }
    }
    if (count >= first + moved && count > moved && kept > 0 && lines[count - 1 - moved] == lines_[kept - 1]) {
      const size_t c = cost(kept, count - moved, CommonTail(lines, count - moved, first, 0, kLinesJudged), moved);
      if (c < best) {
        best = c;
        *cut = 0;
        *added = moved;
      }
    }
  }
}

// The last lines' partners are no one else's, and a group rooted among
// them has all its lines there: they go alone.
void StanzaLabels::DropLastLines(size_t n) {
  const size_t keep = lines_.size() - n;
  linesKept_ = false;
  CountProbes(lines_.data(), keep, lines_.size(), -1);
  const auto dropped = std::lower_bound(roots_.begin(), roots_.end(), static_cast<int>(keep));
  for (auto root = dropped; root != roots_.end(); ++root) {
    const int group = groups_[static_cast<size_t>(*root)];
    groupRoot_[static_cast<size_t>(group)] = kFree;
    freeGroups_.push_back(group);
  }
  roots_.erase(dropped, roots_.end());
  lines_.resize(keep);
  partners_.resize(keep);
  groups_.resize(keep);
}

void StanzaLabels::CountProbes(const int* lines, size_t from, size_t to, int by) {
  probes_.resize(labeller_.KeyCount(), 0);
  for (size_t i = from; i < to; ++i) {
    if (lines[i] == RhymeScheme::kBlankLine) continue;
    for (int key : labeller_.ProbedKeys(lines[i])) probes_[static_cast<size_t>(key)] += by;
  }
}

void StanzaLabels::StartRound() {
  const size_t keys = labeller_.KeyCount();
  keyRound_.resize(keys, 0);
  lastLine_.resize(keys, kNone);
  liveRound_.resize(keys, 0);
  probesLeft_.resize(keys, 0);
  if (++round_ == 0) {
    std::fill(keyRound_.begin(), keyRound_.end(), 0);
    std::fill(liveRound_.begin(), liveRound_.end(), 0);
    std::fill(provisionalRound_.begin(), provisionalRound_.end(), 0);
    round_ = 1;
  }
  goneGroups_.clear();
}

void StanzaLabels::Publish(int line, size_t i) {
  if (line == RhymeScheme::kBlankLine) return;
  for (int key : labeller_.PublishedKeys(line)) {
    keyRound_[static_cast<size_t>(key)] = round_;
    lastLine_[static_cast<size_t>(key)] = static_cast<int>(i);
  }
}

int StanzaLabels::ProbeAndPublish(const int* lines, size_t i) {
  if (lines[i] == RhymeScheme::kBlankLine) return kNone;
  int partner = kNone;
  for (int key : labeller_.ProbedKeys(lines[i])) {
    const size_t k = static_cast<size_t>(key);
    if (keyRound_[k] == round_ && lastLine_[k] > partner) partner = lastLine_[k];
  }
  Publish(lines[i], i);
  return partner;
}

void StanzaLabels::FindAllPartners(const int* lines, size_t count) {
  if (known_) CountProbes(lines_.data(), 0, lines_.size(), -1);
  CountProbes(lines, 0, count, 1);
  StartRound();
  linesKept_ = false;
  partners_.assign(count, kNone);
  groups_.assign(count, RhymeScheme::kBlank);
  groupRoot_.clear();
  roots_.clear();
  freeGroups_.clear();
  for (size_t i = 0; i < count; ++i) {
    partners_[i] = ProbeAndPublish(lines, i);
    if (lines[i] == RhymeScheme::kBlankLine) continue;
    if (partners_[i] == kNone) {
      groups_[i] = NewGroup(i);
      roots_.push_back(static_cast<int>(i));
    } else {
      groups_[i] = groups_[static_cast<size_t>(partners_[i])];
    }
  }
  lines_.assign(lines, lines + count);
  known_ = true;
}

int StanzaLabels::NewGroup(size_t i) {
  int group;
  if (freeGroups_.empty()) {
    group = static_cast<int>(groupRoot_.size());
    groupRoot_.push_back(kFree);
    provisionalRound_.resize(groupRoot_.size(), 0);
  } else {
    group = freeGroups_.back();
    freeGroups_.pop_back();
  }
  groupRoot_[static_cast<size_t>(group)] = static_cast<int>(i);
  return group;
}

void StanzaLabels::NoteRegrouped(size_t i) {
  if (!linesKept_ || notedRound_[i] == labelRound_) return;
  notedRound_[i] = labelRound_;
  regrouped_.push_back({i, groups_[i]});
}

void StanzaLabels::InsertRoot(size_t i) {
  const int root = static_cast<int>(i);
  roots_.insert(std::lower_bound(roots_.begin(), roots_.end(), root), root);
}

void StanzaLabels::EraseRoot(size_t i) {
  const auto at = std::lower_bound(roots_.begin(), roots_.end(), static_cast<int>(i));
  if (at != roots_.end() && *at == static_cast<int>(i)) roots_.erase(at);
}

void StanzaLabels::LoseRoot(int group) {
  groupRoot_[static_cast<size_t>(group)] = kGone;
  goneGroups_.push_back(group);
}

void StanzaLabels::FreeGoneGroups() {
  for (int group : goneGroups_) {
    int& root = groupRoot_[static_cast<size_t>(group)];
    if (root != kGone) continue;
    root = kFree;
    freeGroups_.push_back(group);
  }
  goneGroups_.clear();
}

// The replaced lines' roots leave (their groups gone until claimed), the
// groups move with their lines, and the roots below the edit move too.
void StanzaLabels::MoveGroups(size_t first, size_t oldEnd, size_t newEnd) {
  const auto replaced = std::lower_bound(roots_.begin(), roots_.end(), static_cast<int>(first));
  const auto below = std::lower_bound(replaced, roots_.end(), static_cast<int>(oldEnd));
  for (auto root = replaced; root != below; ++root) LoseRoot(groups_[static_cast<size_t>(*root)]);
  const auto moved = roots_.erase(replaced, below);
  const long shift = static_cast<long>(newEnd) - static_cast<long>(oldEnd);
  if (shift == 0) return;
  linesKept_ = false;
  const auto at = groups_.begin() + static_cast<long>(oldEnd);
  if (shift > 0) groups_.insert(at, static_cast<size_t>(shift), RhymeScheme::kBlank);
  if (shift < 0) groups_.erase(at + shift, at);
  for (auto root = moved; root != roots_.end(); ++root) {
    *root += static_cast<int>(shift);
    groupRoot_[static_cast<size_t>(groups_[static_cast<size_t>(*root)])] = *root;
  }
}

// An edited line that stands alone begins a group of its own, which a line
// below may yet give the number of the group it had.
void StanzaLabels::GroupEditedLine(const int* lines, size_t i) {
  NoteRegrouped(i);
  if (lines[i] == RhymeScheme::kBlankLine) {
    groups_[i] = RhymeScheme::kBlank;
    return;
  }
  const int partner = partners_[i];
  if (partner != kNone) {
    groups_[i] = groups_[static_cast<size_t>(partner)];
    return;
  }
  groups_[i] = NewGroup(i);
  provisionalRound_[static_cast<size_t>(groups_[i])] = round_;
  InsertRoot(i);
}

// Line i below the edit now has partners_[i]; it had oldPartner and the
// group groups_[i]. A line that stands alone keeps its group when it was
// its root, or claims it when its root is gone; one that joins a group
// just begun by an edited line gives that group its own old number when
// its root is gone, so that the lines that follow it keep theirs.
bool StanzaLabels::RegroupBelowEdit(size_t i, int oldPartner, size_t first, size_t newEnd) {
  const int old = groups_[i];
  const size_t oldGroup = static_cast<size_t>(old);
  const int partner = partners_[i];
  const bool wasRoot = oldPartner == kNone;
  if (wasRoot && partner != kNone) {
    EraseRoot(i);
    LoseRoot(old);
  }
  int group = old;
  if (partner != kNone) {
    group = groups_[static_cast<size_t>(partner)];
    const size_t joined = static_cast<size_t>(group);
    if (group != old && provisionalRound_[joined] == round_ && groupRoot_[oldGroup] == kGone) {
      for (size_t j = first; j < newEnd; ++j) {
        if (groups_[j] == group) groups_[j] = old;
      }
      groupRoot_[oldGroup] = groupRoot_[joined];
      LoseRoot(group);
      group = old;
    }
    provisionalRound_[static_cast<size_t>(group)] = 0;
  } else if (!wasRoot) {
    if (groupRoot_[oldGroup] == kGone) {
      groupRoot_[oldGroup] = static_cast<int>(i);
    } else {
      group = NewGroup(i);
    }
    InsertRoot(i);
  }
  if (group == old) return false;
  NoteRegrouped(i);
  groups_[i] = group;
  return true;
}

bool StanzaLabels::ReadShares(int earlier, int line) {
  bool shares = false;
  for (int published : labeller_.PublishedKeys(earlier)) {
    for (int probed : labeller_.ProbedKeys(line)) shares = shares || published == probed;
  }
  const size_t number = static_cast<size_t>(earlier);
  shareRound_[number] = shareRound;
  shares_[number] = shares;
  return shares;
}

// What is remembered holds for one word looking: lines in a run of one
// rhyme word (a whole group below the edit) read it once.
void StanzaLabels::StartSharing(int line) {
  shareRound_.resize(labeller_.WordCount(), 0);
  shares_.resize(labeller_.WordCount(), 0);
  if (line == sharingLine_) return;
  sharingLine_ = line;
  if (++shareRound == 0) {
    std::fill(shareRound_.begin(), shareRound_.end(), 0);
    shareRound = 1;
  }
}

int StanzaLabels::NearestSharer(const int* lines, size_t i, size_t from, size_t to) {
  if (lines[i] == RhymeScheme::kBlankLine) return kNone;
  StartSharing(lines[i]);
  for (size_t j = from; j > to; --j) {
    if (Shares(lines[j - 1], lines[i])) return static_cast<int>(j - 1);
  }
  return kNone;
}

unsigned char StanzaLabels::ReadFollowedKeys(int line) {
  unsigned char keys = 0;
  for (int key : labeller_.ProbedKeys(line)) {
    if (liveRound_[static_cast<size_t>(key)] == round_) keys |= kLooksForFollowed;
  }
  for (int key : labeller_.PublishedKeys(line)) {
    if (liveRound_[static_cast<size_t>(key)] == round_) keys |= kPublishesFollowed;
  }
  const size_t number = static_cast<size_t>(line);
  followRound_[number] = followRound;
  followed_[number] = keys;
  return keys;
}

void StanzaLabels::StopFollowing(size_t key, size_t* followed) {
  liveRound_[key] = 0;
  --*followed;
  // What each line's word says of the followed keys changed.
  if (++followRound == 0) {
    std::fill(followRound_.begin(), followRound_.end(), 0);
    followRound = 1;
  }
}

void StanzaLabels::FindPartnersAfterEdit(const int* lines, size_t count, size_t first, size_t oldEnd,
                                         size_t newEnd) {
  CountProbes(lines_.data(), first, oldEnd, -1);
  CountProbes(lines, first, newEnd, 1);
  StartRound();
  followRound_.resize(labeller_.WordCount(), 0);
  followed_.resize(labeller_.WordCount(), 0);
  // The keys the replaced lines published, old and new: the only ones
  // through which a line below can find another partner. Each is followed
  // while lines further down still look for it.
  std::vector<int> touchedKeys;
  size_t followed = 0;
  auto touch = [&](int line) {
    if (line == RhymeScheme::kBlankLine) return;
    for (int key : labeller_.PublishedKeys(line)) {
      const size_t k = static_cast<size_t>(key);
      if (liveRound_[k] == round_) continue;
      liveRound_[k] = round_;
      probesLeft_[k] = probes_[k];
      touchedKeys.push_back(key);
      ++followed;
    }
  };
  auto startFollowing = [&] {
    if (++followRound == 0) {
      std::fill(followRound_.begin(), followRound_.end(), 0);
      followRound = 1;
    }
  };
  for (size_t i = first; i < oldEnd; ++i) touch(lines_[i]);
  for (size_t i = first; i < newEnd; ++i) touch(lines[i]);
  startFollowing();
  // How many lines below still look for each followed key is counted only
  // when the keys are followed far: over the lines below, or over the lines
  // above (their looks counted off the stanza's) when those are fewer; a
  // key no line below looks for is dropped.
  bool looksCounted = false;
  auto countLooks = [&](size_t from, size_t to, int by) {
    for (size_t i = from; i < to; ++i) {
      if (!(FollowedKeys(lines[i]) & kLooksForFollowed)) continue;
      for (int key : labeller_.ProbedKeys(lines[i])) {
        if (liveRound_[static_cast<size_t>(key)] == round_) probesLeft_[static_cast<size_t>(key)] += by;
      }
    }
  };
  auto countLooksBelow = [&](size_t below) {
    if (below <= count - below) {
      countLooks(0, below, -1);
    } else {
      for (int key : touchedKeys) probesLeft_[static_cast<size_t>(key)] = 0;
      countLooks(below, count, 1);
    }
    for (int key : touchedKeys) {
      const size_t k = static_cast<size_t>(key);
      if (liveRound_[k] == round_ && probesLeft_[k] <= 0) StopFollowing(k, &followed);
    }
    looksCounted = true;
  };

  // The partners below the edit move with their lines; one that was a
  // replaced line is marked, its line found again below. (Where no line
  // moved, a partner among the edited lines is one that was replaced.)
  const long shift = static_cast<long>(newEnd) - static_cast<long>(oldEnd);
  if (shift > 0) partners_.insert(partners_.begin() + static_cast<long>(oldEnd), static_cast<size_t>(shift), kNone);
  if (shift < 0) partners_.erase(partners_.begin() + static_cast<long>(oldEnd) + shift, partners_.begin() + static_cast<long>(oldEnd));
  for (size_t i = newEnd; shift != 0 && i < count; ++i) {
    int& partner = partners_[i];
    if (partner >= static_cast<int>(oldEnd)) {
      partner += static_cast<int>(shift);
    } else if (partner >= static_cast<int>(first)) {
      partner = kReplaced;
    }
  }
  MoveGroups(first, oldEnd, newEnd);
  for (size_t i = first; i < newEnd; ++i) {
    partners_[i] = NearestSharer(lines, i, i, 0);
    GroupEditedLine(lines, i);
  }

  // Counting costs a pass over the lines above, so it waits until the
  // lines passed below are as many (a few at least).
  const size_t kLinesBeforeCounting = 64;
  const size_t countAt = newEnd + std::max(kLinesBeforeCounting, newEnd);
  for (size_t i = newEnd; i < count && followed > 0; ++i) {
    if (!looksCounted && i == countAt) countLooksBelow(i);
    if (followed == 0) break;
    const unsigned char keys = FollowedKeys(lines[i]);
    if (keys == 0) continue;
    bool regrouped = false;
    if (keys & kLooksForFollowed) {
      const int oldPartner = partners_[i];
      partners_[i] = PartnerBelowEdit(lines, i, first, newEnd);
      regrouped = RegroupBelowEdit(i, oldPartner, first, newEnd);
      for (int key : labeller_.ProbedKeys(lines[i])) {
        const size_t k = static_cast<size_t>(key);
        if (looksCounted && liveRound_[k] == round_ && --probesLeft_[k] == 0) StopFollowing(k, &followed);
      }
    }
    // A key stops being followed once no line below looks for it, or once
    // this line, which the edit left alone, published it again in the group
    // it had. Published by a line whose group changed, it is followed (the
    // lines that took this line as partner change group with it), counted
    // as looked for by every line of the stanza when looks were counted.
    if (regrouped) {
      const size_t before = followed;
      touch(lines[i]);
      if (followed != before) startFollowing();
      continue;
    }
    for (int key : labeller_.PublishedKeys(lines[i])) {
      const size_t k = static_cast<size_t>(key);
      if (liveRound_[k] == round_) StopFollowing(k, &followed);
    }
  }
  FreeGoneGroups();
  // The kept lines become the new ones: only the replaced run is written,
  // and the lines below it move.
  if (shift > 0) lines_.insert(lines_.begin() + static_cast<long>(oldEnd), static_cast<size_t>(shift), 0);
  if (shift < 0) lines_.erase(lines_.begin() + static_cast<long>(oldEnd) + shift, lines_.begin() + static_cast<long>(oldEnd));
  std::copy(lines + first, lines + newEnd, lines_.begin() + static_cast<long>(first));
}

// Line i below the edit kept its partner if that was not replaced: no line
// between them shared a key with it, and the lines the edit left alone
// still do not. So the new partner is that one or a nearer edited line;
// for a partner that was replaced, the nearest sharer above the edit. A
// kept partner below the edit is nearer than any edited line (a line whose
// group changed with its partner's, far below, is found so at once).
int StanzaLabels::PartnerBelowEdit(const int* lines, size_t i, size_t first, size_t newEnd) {
  if (partners_[i] >= static_cast<int>(newEnd)) return partners_[i];
  const bool replaced = partners_[i] == kReplaced ||
                        (partners_[i] >= static_cast<int>(first) && partners_[i] < static_cast<int>(newEnd));
  const int kept = replaced ? kNone : partners_[i];
  const int edited = NearestSharer(lines, i, newEnd, first);
  if (edited != kNone) return std::max(edited, kept);
  if (replaced) return NearestSharer(lines, i, first, 0);
  return kept;
}

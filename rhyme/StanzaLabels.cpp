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
  lines_.clear();
  partners_.clear();
  labels_.clear();
  probes_.clear();
}

const std::vector<int>& StanzaLabels::Label(const int* lines, size_t count) {
  if (!known_) {
    FindAllPartners(lines, count);
    return labels_;
  }
  const size_t shorter = std::min(count, lines_.size());
  const size_t first = SameStart(lines, lines_.data(), shorter);
  if (first == count && count == lines_.size()) return labels_;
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
    return labels_;
  }
  if (cut > 0) DropLastLines(cut);
  FindPartnersAfterEdit(lines, edited, first, lines_.size() - same, edited - same);
  if (added > 0) FindPartnersAfterEdit(lines, count, edited, edited, count);
  LabelFrom(first);
  return labels_;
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
  LabelFrom(first);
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

// The last lines' partners and labels are no one else's: they go alone.
void StanzaLabels::DropLastLines(size_t n) {
  const size_t keep = lines_.size() - n;
  CountProbes(lines_.data(), keep, lines_.size(), -1);
  lines_.resize(keep);
  partners_.resize(keep);
  labels_.resize(keep);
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
    round_ = 1;
  }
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
  partners_.assign(count, kNone);
  for (size_t i = 0; i < count; ++i) partners_[i] = ProbeAndPublish(lines, i);
  lines_.assign(lines, lines + count);
  known_ = true;
  LabelFrom(0);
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

void StanzaLabels::StartSharing() {
  shareRound_.resize(labeller_.WordCount(), 0);
  shares_.resize(labeller_.WordCount(), 0);
  if (++shareRound == 0) {
    std::fill(shareRound_.begin(), shareRound_.end(), 0);
    shareRound = 1;
  }
}

int StanzaLabels::NearestSharer(const int* lines, size_t i, size_t from, size_t to) {
  if (lines[i] == RhymeScheme::kBlankLine) return kNone;
  StartSharing();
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
  auto touch = [&](int line) {
    if (line == RhymeScheme::kBlankLine) return;
    for (int key : labeller_.PublishedKeys(line)) {
      const size_t k = static_cast<size_t>(key);
      if (liveRound_[k] == round_) continue;
      liveRound_[k] = round_;
      probesLeft_[k] = probes_[k];
      touchedKeys.push_back(key);
    }
  };
  for (size_t i = first; i < oldEnd; ++i) touch(lines_[i]);
  for (size_t i = first; i < newEnd; ++i) touch(lines[i]);
  size_t followed = touchedKeys.size();
  if (++followRound == 0) {
    std::fill(followRound_.begin(), followRound_.end(), 0);
    followRound = 1;
  }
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
  for (size_t i = first; i < newEnd; ++i) partners_[i] = NearestSharer(lines, i, i, 0);

  // Counting costs a pass over the lines above, so it waits until the
  // lines passed below are as many (a few at least).
  const size_t kLinesBeforeCounting = 64;
  const size_t countAt = newEnd + std::max(kLinesBeforeCounting, newEnd);
  for (size_t i = newEnd; i < count && followed > 0; ++i) {
    if (!looksCounted && i == countAt) countLooksBelow(i);
    if (followed == 0) break;
    const unsigned char keys = FollowedKeys(lines[i]);
    if (keys == 0) continue;
    if (keys & kLooksForFollowed) {
      partners_[i] = PartnerBelowEdit(lines, i, first, newEnd);
      for (int key : labeller_.ProbedKeys(lines[i])) {
        const size_t k = static_cast<size_t>(key);
        if (looksCounted && liveRound_[k] == round_ && --probesLeft_[k] == 0) StopFollowing(k, &followed);
      }
    }
    // A key stops being followed once no line below looks for it, or once
    // this line, which the edit left alone, published it again.
    for (int key : labeller_.PublishedKeys(lines[i])) {
      const size_t k = static_cast<size_t>(key);
      if (liveRound_[k] == round_) StopFollowing(k, &followed);
    }
  }
  // The kept lines become the new ones: only the replaced run is written,
  // and the lines below it move.
  if (shift > 0) lines_.insert(lines_.begin() + static_cast<long>(oldEnd), static_cast<size_t>(shift), 0);
  if (shift < 0) lines_.erase(lines_.begin() + static_cast<long>(oldEnd) + shift, lines_.begin() + static_cast<long>(oldEnd));
  std::copy(lines + first, lines + newEnd, lines_.begin() + static_cast<long>(first));
}

// Line i below the edit kept its partner if that was not replaced: no line
// between them shared a key with it, and the lines the edit left alone
// still do not. So the new partner is that one or a nearer edited line;
// for a partner that was replaced, the nearest sharer above the edit.
int StanzaLabels::PartnerBelowEdit(const int* lines, size_t i, size_t first, size_t newEnd) {
  const bool replaced = partners_[i] == kReplaced ||
                        (partners_[i] >= static_cast<int>(first) && partners_[i] < static_cast<int>(newEnd));
  const int kept = replaced ? kNone : partners_[i];
  const int edited = NearestSharer(lines, i, newEnd, first);
  if (edited != kNone) return std::max(edited, kept);
  if (replaced) return NearestSharer(lines, i, first, 0);
  return kept;
}

// Labels are numbered by first appearance: the groups begun above first
// are as many as the highest label there plus one.
void StanzaLabels::LabelFrom(size_t first) {
  labels_.resize(lines_.size());
  int groups = 0;
  for (size_t i = 0; i < first; ++i) groups = std::max(groups, labels_[i] + 1);
  for (size_t i = first; i < lines_.size(); ++i) {
    if (lines_[i] == RhymeScheme::kBlankLine) {
      labels_[i] = RhymeScheme::kBlank;
    } else {
      labels_[i] = partners_[i] == kNone ? groups++ : labels_[static_cast<size_t>(partners_[i])];
    }
  }
}

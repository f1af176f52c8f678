#include "rhyme/StanzaLabels.h"

#include <algorithm>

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
  } else {
    // The edit: what lies between the lines both stanzas begin and end with.
    const size_t shorter = std::min(count, lines_.size());
    const size_t first = static_cast<size_t>(std::mismatch(lines, lines + shorter, lines_.begin()).first - lines);
    size_t same = 0;
    while (same < shorter - first && lines[count - 1 - same] == lines_[lines_.size() - 1 - same]) ++same;
    if (first == count && count == lines_.size()) return labels_;
    FindPartnersAfterEdit(lines, count, first, lines_.size() - same, count - same);
  }
  return labels_;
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

bool StanzaLabels::Shares(int earlier, int line) {
  if (earlier == RhymeScheme::kBlankLine) return false;
  const size_t number = static_cast<size_t>(earlier);
  if (shareRound_[number] == shareRound) return shares_[number] != 0;
  bool shares = false;
  for (int published : labeller_.PublishedKeys(earlier)) {
    for (int probed : labeller_.ProbedKeys(line)) shares = shares || published == probed;
  }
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
  auto countOffLooks = [&](int line) {
    if (!(FollowedKeys(line) & kLooksForFollowed)) return;
    for (int key : labeller_.ProbedKeys(line)) {
      if (liveRound_[static_cast<size_t>(key)] == round_) --probesLeft_[static_cast<size_t>(key)];
    }
  };
  for (size_t i = 0; i < newEnd; ++i) countOffLooks(lines[i]);

  // The partners below the edit move with their lines; one that was a
  // replaced line is marked, its line found again below.
  const long shift = static_cast<long>(newEnd) - static_cast<long>(oldEnd);
  if (shift > 0) partners_.insert(partners_.begin() + static_cast<long>(oldEnd), static_cast<size_t>(shift), kNone);
  if (shift < 0) partners_.erase(partners_.begin() + static_cast<long>(oldEnd) + shift, partners_.begin() + static_cast<long>(oldEnd));
  for (size_t i = newEnd; i < count; ++i) {
    int& partner = partners_[i];
    if (partner >= static_cast<int>(oldEnd)) {
      partner += static_cast<int>(shift);
    } else if (partner >= static_cast<int>(first)) {
      partner = kReplaced;
    }
  }
  for (size_t i = first; i < newEnd; ++i) partners_[i] = NearestSharer(lines, i, i, 0);

  for (int key : touchedKeys) {
    if (probesLeft_[static_cast<size_t>(key)] <= 0) StopFollowing(static_cast<size_t>(key), &followed);
  }
  for (size_t i = newEnd; i < count && followed > 0; ++i) {
    const unsigned char keys = FollowedKeys(lines[i]);
    if (keys == 0) continue;
    if (keys & kLooksForFollowed) {
      partners_[i] = PartnerBelowEdit(lines, i, first, newEnd);
      for (int key : labeller_.ProbedKeys(lines[i])) {
        const size_t k = static_cast<size_t>(key);
        if (liveRound_[k] == round_ && --probesLeft_[k] == 0) StopFollowing(k, &followed);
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
  LabelFrom(first);
}

// Line i below the edit kept its partner if that was not replaced: no line
// between them shared a key with it, and the lines the edit left alone
// still do not. So the new partner is that one or a nearer edited line;
// for a partner that was replaced, the nearest sharer above the edit.
int StanzaLabels::PartnerBelowEdit(const int* lines, size_t i, size_t first, size_t newEnd) {
  const int kept = partners_[i];
  const int edited = NearestSharer(lines, i, newEnd, first);
  if (edited != kNone) return std::max(edited, kept);
  if (kept == kReplaced) return NearestSharer(lines, i, first, 0);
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

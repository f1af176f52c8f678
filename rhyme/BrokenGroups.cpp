/*
 * Keeps agreement counts per original group: Judge builds them, Remove and Add move one line, and
 * Stale asks for a new Judge.
 */
#include "rhyme/BrokenGroups.h"

#include "rhyme/RhymeScheme.h"

void BrokenGroups::Judge(const std::vector<int>& original, const std::vector<int>& parody, size_t count) {
  groups_.clear();
  stale_ = false;
  for (size_t i = 0; i < count; ++i) Add(original[i], parody[i]);
}

void BrokenGroups::Remove(int original, int parody) {
  if (original == RhymeScheme::kBlank || parody == RhymeScheme::kBlank) return;
  if (static_cast<size_t>(original) >= groups_.size()) {
    stale_ = true;
    return;
  }
  Group& group = groups_[static_cast<size_t>(original)];
  if (parody == group.parody) {
    --group.same;
  } else {
    --group.other;
  }
  // From same 1, other 2, removing the one agreeing line leaves same 0, other 2: those two may
  // agree with each other, yet IsBroken would still say broken, so only Judge can settle it.
  if (group.same == 0 && group.other > 0) stale_ = true;
}

void BrokenGroups::Add(int original, int parody) {
  if (original == RhymeScheme::kBlank || parody == RhymeScheme::kBlank) return;
  if (static_cast<size_t>(original) >= groups_.size()) groups_.resize(static_cast<size_t>(original) + 1, {0, 0, 0});
  Group& group = groups_[static_cast<size_t>(original)];
  // A group emptied by Remove holds nothing worth keeping, so the next line's parody group
  // replaces the old one.
  if (group.same == 0 && group.other == 0) {
    group = {parody, 1, 0};
  } else if (parody == group.parody) {
    ++group.same;
  } else {
    ++group.other;
  }
}

bool BrokenGroups::IsBroken(int original, int parody) const {
  return original != RhymeScheme::kBlank && parody != RhymeScheme::kBlank &&
         static_cast<size_t>(original) < groups_.size() && groups_[static_cast<size_t>(original)].other > 0;
}

#include "app/LineTally.h"

#include "widgets/BufferBytes.h"

#include <algorithm>
#include <string>

namespace {

// A stretch ends at the first word break after this many bytes.
const int kStretch = 1024;

// Words end at separators and at line feeds, which are no separator.
bool EndsWords(char c) { return c == '\n' || RhymeDictionary::IsWordSeparator(c); }

}  // namespace

int LineTally::CountSyllables(RhymeDictionary& dictionary, const char* line) {
  // The division points are not used; the engine writes no more of them than
  // the scratch array holds, and the count itself is never limited.
  int divisions[RhymeDictionary::kLinePositions];
  int total = 0;
  dictionary.GetSyllableDivisionsInLine(line, divisions, total, RhymeDictionary::kLinePositions);
  return total;
}

LineTally::Place LineTally::AddStretches(Place place, int start, std::string_view part) {
  const size_t size = part.size();
  size_t from = 0;
  while (from < size) {
    size_t to = std::min(size, from + kStretch);
    while (to < size && !EndsWords(part[to])) ++to;
    const std::string piece(part.substr(from, to - from));
    const Stretch stretch{start + static_cast<int>(from), start + static_cast<int>(to),
                          CountSyllables(dictionary_, piece.c_str())};
    place = stretches_.insert(place, stretch) + 1;
    from = to;
  }
  return place;
}

LineTally::Place LineTally::FirstTouching(int from) {
  return std::lower_bound(stretches_.begin(), stretches_.end(), from,
                          [](const Stretch& s, int pos) { return s.end < pos; });
}

LineTally::Place LineTally::AfterTouching(int to) {
  return std::upper_bound(stretches_.begin(), stretches_.end(), to,
                          [](int pos, const Stretch& s) { return pos < s.start; });
}

int LineTally::CountLine(int start, std::string_view line) {
  if (static_cast<int>(line.size()) < kLongLine) return CountSyllables(dictionary_, line.data());
  const int end = start + static_cast<int>(line.size());
  const Place first = FirstTouching(start);
  const Place place = stretches_.erase(first, std::max(first, AfterTouching(end)));
  const Place after = AddStretches(place, start, line);
  int count = 0;
  for (Place s = after - 1;; --s) {
    count += s->count;
    if (s->start == start) return count;
  }
}

int LineTally::WidenToLineStart(int from) const {
  const int reach = std::max(0, from - kLongLine);
  const int feed = FindByteBackward(text_, reach, from, '\n');
  return feed >= 0 ? feed + 1 : reach == 0 ? 0 : from;
}

int LineTally::WidenToLineEnd(int to) const {
  const int length = text_->length();
  const int reach = std::min(length, to + kLongLine);
  const int feed = FindByteForward(text_, to, reach, '\n');
  return feed >= 0 ? feed : reach == length ? length : to;
}

void LineTally::Edited(int pos, int nInserted, int nDeleted) {
  if (stretches_.empty()) return;
  const int moved = nInserted - nDeleted;
  // The words the edit touched, as they are now.
  int from = pos, to = pos + nInserted;
  while (from > 0 && !EndsWords(text_->byte_at(from - 1))) --from;
  while (to < text_->length() && !EndsWords(text_->byte_at(to))) ++to;
  from = WidenToLineStart(from);
  to = WidenToLineEnd(to);
  // Positions before the edit are the same in the old text; from the
  // edit's end on, old ones lie moved back.
  const Place first = FirstTouching(from);
  const Place last = std::max(first, AfterTouching(to - moved));
  const bool touched = first < last;
  if (touched) {
    from = std::min(from, first->start);
    to = std::max(to, (last - 1)->end + moved);
  }
  const Place place = stretches_.erase(first, last);
  for (Place s = place; s != stretches_.end(); ++s) {
    s->start += moved;
    s->end += moved;
  }
  if (!touched) return;
  // The lines the edit made between the first and the last are read whole
  // here; only long ones are kept.
  const std::string region = TextRange(text_, from, to);
  Place at = place;
  size_t partStart = 0;
  for (size_t feed; (feed = region.find('\n', partStart)) != std::string::npos; partStart = feed + 1) {
    const bool wholeLine = partStart > 0;
    if (!wholeLine || feed - partStart >= static_cast<size_t>(kLongLine))
      at = AddStretches(at, from + static_cast<int>(partStart), std::string_view(region).substr(partStart, feed - partStart));
  }
  AddStretches(at, from + static_cast<int>(partStart), std::string_view(region).substr(partStart));
}

std::optional<int> LineTally::CountOf(int start, int end) const {
  auto s = std::lower_bound(stretches_.begin(), stretches_.end(), start,
                            [](const Stretch& stretch, int pos) { return stretch.start < pos; });
  int count = 0;
  for (int covered = start; s != stretches_.end() && s->start == covered; ++s) {
    count += s->count;
    covered = s->end;
    if (covered == end) return count;
  }
  return std::nullopt;
}

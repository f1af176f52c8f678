#include "rhyme/RhymeListing.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "rhyme/NearRhymes.h"

std::string RhymeListing::FormatNearRhymes(RhymeDictionary& dictionary, const WordFrequencies& frequencies,
                                           const Word* word, const List<Word*>& perfect) {
  std::string text;
  for (const NearRhymes::Section& section : NearRhymes::Find(dictionary, frequencies, word, perfect)) {
    text += NearRhymes::GetHeading(section.tier);
    text += '\n';
    for (size_t i = 0; i < section.words.size(); ++i) {
      if (i > 0) text += ", ";
      text += section.words[i];
    }
    text += "\n\n";
  }
  return text;
}

// The listing groups words stably by syllables, so ordering the whole list
// orders every group: familiar words by falling count, then the rest as found.
void RhymeListing::PutFamiliarFirst(List<Word*>& rhymes, const WordFrequencies& frequencies) {
  struct Ranked {
    Word* word;
    unsigned count;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(static_cast<size_t>(rhymes.count));
  for (int i = 0; i < rhymes.count; ++i) {
    Word* w = rhymes.items[i];
    unsigned count = w != nullptr ? frequencies.GetCount(w->name) : 0;
    ranked.push_back({w, count >= WordFrequencies::kFamiliarCount ? count : 0});
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.count > b.count; });
  for (int i = 0; i < rhymes.count; ++i) rhymes.items[i] = ranked[static_cast<size_t>(i)].word;
}

// The text is blocks of three lines: a heading, the words joined by ", ",
// an empty line. Only the words are looked at.
void RhymeListing::MarkUnfamiliarWords(const char* text, const WordFrequencies& frequencies,
                                       std::string& marks) {
  if (!frequencies.WasFileRead()) return;
  const char* line = text;
  int row = 0;
  while (*line != '\0') {
    const char* end = strchr(line, '\n');
    if (end == nullptr) end = line + strlen(line);
    if (row % 3 == 1) {
      const char* word = line;
      while (word < end) {
        const char* wordEnd = word;
        while (wordEnd < end && !(wordEnd[0] == ',' && wordEnd + 1 < end && wordEnd[1] == ' ')) ++wordEnd;
        std::string name(word, wordEnd);
        if (!frequencies.IsFamiliar(name.c_str())) {
          std::fill(marks.begin() + (word - text), marks.begin() + (wordEnd - text), kUnfamiliarMark);
        }
        word = wordEnd + 2;
      }
    }
    line = *end == '\n' ? end + 1 : end;
    ++row;
  }
}

/*
 * Builds a word listing as plain text and finds the words in it again. Format sorts the entries
 * into sections that AddSection writes, and ForEachListedWord walks the finished text by its
 * newlines, title colons and ", " separators. The two share no state but the layout, so a change
 * to one needs the same change in the other.
 */
#include "rhyme/RhythmListing.h"

#include <algorithm>
#include <map>

namespace {

void AddSection(std::string& text, const std::string& title, const std::vector<std::string>& words) {
  if (words.empty()) return;
  text += title;
  text += '\n';
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += ", ";
    text += words[i];
  }
  text += "\n\n";
}

}  // namespace

std::string RhythmListing::Heading(const char* kind, const std::string& word, const std::string& rhythm) {
  return std::string(kind) + " " + word + " (" + (rhythm.empty() ? "?" : rhythm) + "):";
}

std::string RhythmListing::Format(const std::string& heading, const std::string& rhythm,
                                  const std::vector<Entry>& entries, const char* emptyLine) {
  std::vector<std::string> sameRhythm;
  std::map<size_t, std::vector<std::string>> bySyllables;
  for (const Entry& entry : entries) {
    if (entry.rhythms.empty()) continue;
    // An empty rhythm matches nothing, so every entry then goes to a syllable group.
    bool same = !rhythm.empty() && std::find(entry.rhythms.begin(), entry.rhythms.end(), rhythm) != entry.rhythms.end();
    if (same) {
      sameRhythm.push_back(entry.name);
    } else {
      // A rhythm has one character per syllable: "+-" goes under 2. The map's key order gives the
      // rising counts.
      bySyllables[entry.rhythms[0].size()].push_back(entry.name);
    }
  }
  std::string text = heading + "\n";
  if (sameRhythm.empty() && bySyllables.empty()) return text + emptyLine + "\n\n";
  AddSection(text, "Same rhythm:", sameRhythm);
  for (const auto& group : bySyllables) {
    AddSection(text, std::to_string(group.first) + (group.first == 1 ? " syllable:" : " syllables:"), group.second);
  }
  return text;
}

void RhythmListing::ForEachListedWord(const std::string& text, const std::function<void(size_t, size_t)>& visit) {
  size_t title = text.find('\n');   // the heading ends here
  while (title != std::string::npos && title + 1 < text.size()) {
    size_t titleEnd = text.find('\n', title + 1);
    // An empty listing's line is no section title.
    if (titleEnd == std::string::npos || text[titleEnd - 1] != ':') return;
    size_t wordsEnd = text.find('\n', titleEnd + 1);
    if (wordsEnd == std::string::npos) wordsEnd = text.size();
    for (size_t word = titleEnd + 1; word < wordsEnd;) {
      size_t end = text.find(", ", word);
      // A separator beyond wordsEnd belongs to a later section, so the last word stops at its own
      // line's end.
      if (end == std::string::npos || end > wordsEnd) end = wordsEnd;
      visit(word, end);
      word = end + 2;
    }
    title = text.find('\n', wordsEnd + 1);   // past the section's empty line
  }
}

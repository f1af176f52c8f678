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
    bool same = !rhythm.empty() && std::find(entry.rhythms.begin(), entry.rhythms.end(), rhythm) != entry.rhythms.end();
    if (same) {
      sameRhythm.push_back(entry.name);
    } else {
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

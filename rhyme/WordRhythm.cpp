/*
 * Builds a word's rhythm from its phones in order, and finds a name's pronunciations by asking the
 * dictionary for numbered names until one is missing.
 */
#include "rhyme/WordRhythm.h"

#include <algorithm>

std::string WordRhythm::Of(const Word* word) {
  if (word->numSyllables == 1) return "+";
  std::string rhythm;
  for (int i = 0; i < word->numSymbols; ++i) {
    const Symbol* phone = word->symbols[i];
    if (phone->IsVowel()) rhythm += phone->accent == 0 ? '-' : '+';
  }
  return rhythm;
}

std::vector<Word*> WordRhythm::Pronunciations(RhymeDictionary& dictionary, const std::string& name) {
  std::vector<Word*> entries;
  Word* first = dictionary.GetWord(name.c_str());
  if (first == nullptr) return entries;
  entries.push_back(first);
  // A gap in the numbering ends the search: with READ, READ(1) and READ(3), only the first two are
  // returned.
  for (int n = 1;; ++n) {
    Word* alternate = dictionary.GetWord((name + "(" + std::to_string(n) + ")").c_str());
    if (alternate == nullptr) break;
    entries.push_back(alternate);
  }
  return entries;
}

std::vector<std::string> WordRhythm::AllOf(RhymeDictionary& dictionary, const std::string& name) {
  std::vector<std::string> rhythms;
  for (const Word* entry : Pronunciations(dictionary, name)) {
    std::string rhythm = Of(entry);
    // A linear search rather than a set, so the rhythms keep the order of the pronunciations.
    if (std::find(rhythms.begin(), rhythms.end(), rhythm) == rhythms.end()) rhythms.push_back(rhythm);
  }
  return rhythms;
}

std::string WordRhythm::PlainName(const Word* word) {
  std::string name = word->name;
  size_t marker = name.find('(');
  // A parenthesis at position 0 is no marker; erasing from there would leave an empty name.
  if (marker != std::string::npos && marker > 0) name.erase(marker);
  return LowerCase(name);
}

std::string WordRhythm::LowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

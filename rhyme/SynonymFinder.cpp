#include "rhyme/SynonymFinder.h"

#include <algorithm>

#include "rhyme/NearRhymes.h"
#include "rhyme/RhythmListing.h"
#include "rhyme/WordRhythm.h"

namespace {

std::string LowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

SynonymFinder::SynonymFinder(RhymeDictionary& dictionary_, const Thesaurus& thesaurus_, Inflector& inflector_,
                             const WordFrequencies& frequencies_)
    : dictionary(dictionary_), thesaurus(thesaurus_), inflector(inflector_), frequencies(frequencies_) {}

void SynonymFinder::AddInflected(const std::vector<std::string>& lemmas, const Inflector::Analysis& analysis,
                                 const std::string& word, std::vector<std::string>& found) {
  for (const std::string& lemma : lemmas) {
    for (const std::string& form : inflector.Generate(lemma, analysis)) {
      if (form == word || std::find(found.begin(), found.end(), form) != found.end()) continue;
      if (dictionary.GetWord(form.c_str()) != nullptr) found.push_back(form);
    }
  }
}

std::vector<std::string> SynonymFinder::Find(const std::string& text) {
  std::string word = LowerCase(text);
  std::vector<std::string> found;
  Inflector::Analysis asItStands{word, word, '\0'};
  AddInflected(thesaurus.GetSynonyms(word), asItStands, word, found);
  for (const Inflector::Analysis& analysis : inflector.Analyze(word)) {
    if (analysis.stem == word) continue;
    AddInflected(thesaurus.GetSynonyms(analysis.stem), analysis, word, found);
  }
  return found;
}

bool SynonymFinder::Rhymes(const std::string& a, const std::string& b) {
  for (Word* x : WordRhythm::Pronunciations(dictionary, a)) {
    for (Word* y : WordRhythm::Pronunciations(dictionary, b)) {
      if (dictionary.DoesRhyme(x, y) || NearRhymes::GetTier(y, x) != NearRhymes::kNoTier) return true;
    }
  }
  return false;
}

std::string SynonymFinder::GetListingText(const std::string& text, const std::string& rhymesWith) {
  if (!thesaurus.WasFileRead()) return thesaurus.GetMissingMessage() + "\n";
  std::string word = LowerCase(text);
  std::vector<std::string> rhythms = WordRhythm::AllOf(dictionary, word);
  std::string rhythm = rhythms.empty() ? std::string() : rhythms[0];
  std::string heading = RhythmListing::Heading("Synonyms of", word, rhythm);
  if (!rhymesWith.empty()) heading.insert(heading.size() - 1, " rhyming with " + LowerCase(rhymesWith));

  struct Ranked {
    std::string name;
    unsigned count;
  };
  std::vector<Ranked> ranked;
  for (const std::string& synonym : Find(word)) {
    if (!rhymesWith.empty() && !Rhymes(synonym, rhymesWith)) continue;
    unsigned count = frequencies.GetCount(synonym.c_str());
    ranked.push_back({synonym, count >= WordFrequencies::kFamiliarCount ? count : 0});
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.count > b.count; });
  std::vector<RhythmListing::Entry> entries;
  for (const Ranked& r : ranked) entries.push_back({r.name, WordRhythm::AllOf(dictionary, r.name)});
  return RhythmListing::Format(heading, rhythm, entries, "no synonyms found");
}

/*
 * Gathers synonyms in stages and turns them into a ranked listing. Find analyses the word,
 * collects inflected forms through AddInflected, and turns to AddSecondLevel only when
 * HasFamiliarOfRhythm finds nothing suitable among them. GetListingText filters Find's result
 * through Rhymes if asked, ranks it by frequency and hands it to RhythmListing. Nothing is kept
 * between calls; the results travel in the found vector, whose order matters because later steps
 * append to it and sort stably.
 */
#include "rhyme/SynonymFinder.h"

#include <algorithm>

#include "rhyme/NearRhymes.h"
#include "rhyme/RhythmListing.h"
#include "rhyme/WordRhythm.h"

SynonymFinder::SynonymFinder(RhymeDictionary& dictionary_, const Thesaurus& thesaurus_, Inflector& inflector_,
                             const WordFrequencies& frequencies_)
    : dictionary(dictionary_), thesaurus(thesaurus_), inflector(inflector_), frequencies(frequencies_) {}

// Appends to found and checks new forms against what is already there, so a form keeps the place
// where it was first met, even across several calls with the same vector.
void SynonymFinder::AddInflected(const std::vector<std::string>& lemmas, const Inflector::Analysis& analysis,
                                 const std::string& word, std::vector<std::string>& found) {
  for (const std::string& lemma : lemmas) {
    for (const std::string& form : inflector.Generate(lemma, analysis)) {
      if (form == word || std::find(found.begin(), found.end(), form) != found.end()) continue;
      if (dictionary.GetWord(form.c_str()) != nullptr) found.push_back(form);
    }
  }
}

// One matching pronunciation is enough, and the rhythm strings must be equal. Familiarity is
// tested first, which spares unfamiliar words the pronunciation lookup. An empty list gives false.
bool SynonymFinder::HasFamiliarOfRhythm(const std::vector<std::string>& words, const std::string& rhythm) {
  for (const std::string& word : words) {
    if (!frequencies.IsFamiliar(word.c_str())) continue;
    std::vector<std::string> rhythms = WordRhythm::AllOf(dictionary, word);
    if (std::find(rhythms.begin(), rhythms.end(), rhythm) != rhythms.end()) return true;
  }
  return false;
}

// The synonyms' own synonyms, in the word's form, familiar and of its
// rhythm: the ones reached through the most synonyms first.
void SynonymFinder::AddSecondLevel(const std::vector<Inflector::Analysis>& analyses, const std::string& word,
                                   const std::string& rhythm, std::vector<std::string>& found) {
  struct Reached {
    std::string form;
    int through;
  };
  std::vector<Reached> reached;
  for (const Inflector::Analysis& analysis : analyses) {
    std::vector<std::string> close = thesaurus.GetSynonyms(analysis.stem, true);
    for (const std::string& synonym : thesaurus.GetSynonyms(analysis.stem)) {
      bool isClose = std::find(close.begin(), close.end(), synonym) != close.end();
      std::vector<std::string> closeForms;
      // The weight of 2 needs both steps to be close: the synonym to the stem, and the form to the
      // synonym. For a loose synonym closeForms stays empty, so its forms weigh 1.
      if (isClose) AddInflected(thesaurus.GetSynonyms(synonym, true), analysis, word, closeForms);
      std::vector<std::string> forms;
      AddInflected(thesaurus.GetSynonyms(synonym), analysis, word, forms);
      for (const std::string& form : forms) {
        if (std::find(found.begin(), found.end(), form) != found.end()) continue;
        int weight = std::find(closeForms.begin(), closeForms.end(), form) != closeForms.end() ? 2 : 1;
        auto same = std::find_if(reached.begin(), reached.end(), [&](const Reached& r) { return r.form == form; });
        // A form in reached has already passed the rhythm test and only gains weight. One close
        // path gives 2, two loose paths give 1 + 1 = 2, and both meet kSecondLevelThrough; a
        // single loose path stays at 1 and is dropped below.
        if (same != reached.end()) {
          same->through += weight;
        } else if (HasFamiliarOfRhythm({form}, rhythm)) {
          reached.push_back({form, weight});
        }
      }
    }
  }
  // Stable, so forms of equal weight stay in the order they were first reached.
  std::stable_sort(reached.begin(), reached.end(),
                   [](const Reached& a, const Reached& b) { return a.through > b.through; });
  for (size_t i = 0; i < reached.size() && i < static_cast<size_t>(kMaxSecondLevel); ++i) {
    if (reached[i].through >= kSecondLevelThrough) found.push_back(reached[i].form);
  }
}

std::vector<std::string> SynonymFinder::Find(const std::string& text) {
  std::string word = WordRhythm::LowerCase(text);
  std::vector<std::string> found;
  // The unanalysed word goes first so that its own synonyms lead the result. Analyses whose stem
  // is the word itself are skipped, as they would look up the same entry again.
  std::vector<Inflector::Analysis> analyses = {{word, word, '\0'}};
  for (const Inflector::Analysis& analysis : inflector.Analyze(word)) {
    if (analysis.stem != word) analyses.push_back(analysis);
  }
  for (const Inflector::Analysis& analysis : analyses) {
    AddInflected(thesaurus.GetSynonyms(analysis.stem), analysis, word, found);
  }
  std::vector<std::string> rhythms = WordRhythm::AllOf(dictionary, word);
  // The word's first rhythm is the one to match, while a candidate may match with any of its
  // pronunciations. A word without a rhythm gets no second level.
  if (!rhythms.empty() && !HasFamiliarOfRhythm(found, rhythms[0])) AddSecondLevel(analyses, word, rhythms[0], found);
  return found;
}

// Tries the pronunciation pairs until one rhymes; a word without pronunciations rhymes with
// nothing.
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
  std::string word = WordRhythm::LowerCase(text);
  std::vector<std::string> rhythms = WordRhythm::AllOf(dictionary, word);
  std::string rhythm = rhythms.empty() ? std::string() : rhythms[0];
  std::string heading = RhythmListing::Heading("Synonyms of", word, rhythm);
  // The heading ends in a colon, so the addition goes in before its last character.
  if (!rhymesWith.empty()) heading.insert(heading.size() - 1, " rhyming with " + WordRhythm::LowerCase(rhymesWith));

  struct Ranked {
    std::string name;
    unsigned count;
  };
  std::vector<Ranked> ranked;
  for (const std::string& synonym : Find(word)) {
    if (!rhymesWith.empty() && !Rhymes(synonym, rhymesWith)) continue;
    unsigned count = frequencies.GetCount(synonym.c_str());
    // Counts below kFamiliarCount become 0, which makes those words tie in the stable sort and
    // keep Find's order behind the familiar ones.
    ranked.push_back({synonym, count >= WordFrequencies::kFamiliarCount ? count : 0});
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.count > b.count; });
  std::vector<RhythmListing::Entry> entries;
  for (const Ranked& r : ranked) entries.push_back({r.name, WordRhythm::AllOf(dictionary, r.name)});
  return RhythmListing::Format(heading, rhythm, entries, "no synonyms found");
}

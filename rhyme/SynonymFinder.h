// SynonymFinder: the thesaurus's synonyms of a word, put in the word's form
// and kept only when the pronouncing dictionary knows them, so that each has
// a rhythm. "dreaming" is analysed as "dream" + -ing (Inflector); the
// synonyms of "dreaming" itself come first, then those of "dream", each
// inflected with -ing: "fantasizing", not "fantasize". A word the inflector
// does not know is looked up as it stands.
//
// When none of them is familiar and keeps the word's rhythm, the synonyms'
// own synonyms that are and do are added, at most kMaxSecondLevel: each
// counts 2 for every synonym that lists it in its own sense (no note in the
// thesaurus) and 1 for every other, and needs kSecondLevelThrough, so a
// word reached once through a loose relation is not listed.
//
// The listing (RhythmListing) puts the synonyms that keep the word's rhythm
// first; within each section familiar words come first by falling count
// (WordFrequencies), then the others in the thesaurus's order.
#ifndef TAVLEN_RHYME_SYNONYMFINDER_H
#define TAVLEN_RHYME_SYNONYMFINDER_H

#include <string>
#include <vector>

#include "rhyme/Inflector.h"
#include "rhyme/RhymeDictionary.h"
#include "rhyme/Thesaurus.h"
#include "rhyme/WordFrequencies.h"

class SynonymFinder {
public:
  // All four are only read; they must outlive the finder.
  SynonymFinder(RhymeDictionary& dictionary, const Thesaurus& thesaurus, Inflector& inflector,
                const WordFrequencies& frequencies);

  // The synonyms in the word's form that the dictionary has, lower case, in
  // the order described above, each once, the word itself left out.
  std::vector<std::string> Find(const std::string& word);
  // What the pane shows and `tavlen-dict synonyms` prints for word: the
  // heading "Synonyms of WORD (RHYTHM):" and the sections, or "no synonyms
  // found". With rhymesWith, only the synonyms that rhyme with it (Rhymes)
  // are listed, under "Synonyms of WORD (RHYTHM) rhyming with OTHER:".
  // Without a thesaurus the text is its missing message alone.
  std::string GetListingText(const std::string& word, const std::string& rhymesWith = std::string());
  // Whether some pronunciation of a rhymes perfectly with some pronunciation
  // of b, or is a near rhyme of it (any tier of NearRhymes).
  bool Rhymes(const std::string& a, const std::string& b);

  static constexpr int kMaxSecondLevel = 5;
  static constexpr int kSecondLevelThrough = 2;   // measured: 1 lets "music" list "healthy"

private:
  bool HasFamiliarOfRhythm(const std::vector<std::string>& words, const std::string& rhythm);
  void AddSecondLevel(const std::vector<Inflector::Analysis>& analyses, const std::string& word,
                      const std::string& rhythm, std::vector<std::string>& found);
  void AddInflected(const std::vector<std::string>& lemmas, const Inflector::Analysis& analysis,
                    const std::string& word, std::vector<std::string>& found);

  RhymeDictionary& dictionary;
  const Thesaurus& thesaurus;
  Inflector& inflector;
  const WordFrequencies& frequencies;
};

#endif

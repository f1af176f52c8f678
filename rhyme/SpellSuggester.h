// SpellSuggester: corrections for a misspelt word, best first, ranked for a
// writer rather than by the spelling library's own order. Each candidate is
// scored on four things, lower is better:
//   how far it is in letters (one edit = 1; swapping two neighbours is one),
//   how far it is in sound (SoundKey, compared the same way),
//   how unfamiliar it is (-0.3 per power of ten of its count),
//   Hunspell's own order (0.1 per place),
// and a split into two words ("play write") costs 1 more. Hunspell's
// candidates are joined by familiar words of the pronouncing dictionary
// that sound alike (SoundKey equal) or are one edit away, since Hunspell
// leaves out many that a writer means. For "wich" Hunspell offers wite,
// winch, ...; "which" (one edit, very familiar) comes in from the
// pronouncing dictionary and goes first. For "suprise" Hunspell's first,
// uprise, is as close in letters as "surprise" but further in sound and
// far rarer.
#ifndef TAVLEN_RHYME_SPELLSUGGESTER_H
#define TAVLEN_RHYME_SPELLSUGGESTER_H

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class HunspellDictionary;
class RhymeDictionary;
class WordFrequencies;

class SpellSuggester {
public:
  // Familiar enough to be offered though Hunspell did not offer it: at least
  // this count in the word frequencies, or kCloseCount for one edit away.
  static constexpr unsigned kSoundAlikeCount = 10;
  static constexpr unsigned kCloseCount = 100;

  SpellSuggester(RhymeDictionary& pronouncing, const WordFrequencies& frequencies,
                 HunspellDictionary& spelling);

  // Up to maxCount corrections, best first, each one the spelling
  // dictionary accepts; letter case follows the word's ("Recieve" ->
  // "Receive").
  std::vector<std::string> Suggest(const std::string& word, size_t maxCount);
  // The same from Hunspell's candidates for the word, already asked for
  // (they take most of the time), in Hunspell's order.
  std::vector<std::string> Rank(const std::string& word, std::vector<std::string> candidates,
                                size_t maxCount);

  // A familiar word that the spelling dictionary knows, one slip from word
  // (two neighbouring letters swapped, one letter more or less, or one vowel
  // for another: "thier" -> their, "wich" -> which), and at least
  // kCloseCount times as common; "" when there is none. A rare entry of the
  // pronouncing dictionary with such a neighbour is a misspelling it records.
  std::string FamiliarNeighbour(const std::string& word);
  // True when a familiar word the spelling dictionary knows (at least
  // kSoundAlikeCount) is at most maxEdits edits from word (EditDistance):
  // "kindergarden" is one from kindergarten.
  bool IsNearFamiliarWord(const std::string& word, int maxEdits);

  // The word's count, ASCII case ignored; a contraction counts as the part
  // before its apostrophe (the frequencies split "don't" into don and t).
  static unsigned Familiarity(const WordFrequencies& frequencies, std::string_view word);
  // A rough key of how the letters sound: silent and doubled letters go,
  // letters that spell one sound become one, every run of vowels becomes
  // "a": "night" and "nite" -> "nat", "phone" and "fone" -> "fan".
  static std::string SoundKey(std::string_view word);
  // Edits between a and b (insert, delete, substitute, swap two neighbours),
  // ASCII case ignored.
  static int EditDistance(std::string_view a, std::string_view b);

private:
  struct PoolWord {
    std::string name;   // lower case
    unsigned count;
  };

  void BuildPool();
  void AddPoolCandidates(const std::string& word, std::vector<std::string>& candidates);
  std::string AcceptedForm(const std::string& word);

  RhymeDictionary& pronouncing;
  const WordFrequencies& frequencies;
  HunspellDictionary& spelling;
  // The familiar words of the pronouncing dictionary, built on first use.
  bool poolBuilt = false;
  std::vector<PoolWord> pool;
  std::unordered_map<std::string, std::vector<size_t>> poolBySound;
  std::vector<std::vector<size_t>> poolByLength;
};

#endif

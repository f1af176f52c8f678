// SpellChecker: spelling for lyrics. A word is flagged only when nothing
// below accepts it:
//   the spelling dictionary (Hunspell);
//   the pronouncing dictionary (names, slang: "Chevy", "gonna"), unless the
//     entry is rare and one slip from a familiar word ("thier": their);
//   an elision whose full word is known: a dropped end ("runnin'", "th'"),
//     start ("'cause", "'tis") or inner letter ("o'er", "fix'd", "ev'ry"),
//     or a contraction of a known word ("Jenny's", "Jenny'll");
//   the other spelling of a known word ("honour", "sombre"), an old
//     printed spelling ("haue", "happie"), an old verb form ("lovest",
//     "sleepeth", "mixt"), a known word with a common prefix or
//     suffix ("untalked", "songless") or two familiar words joined
//     ("starbright"), unless one slip from a familiar word ("wonderfull");
//   a known word with accents ("wingèd");
//   a vocable ("la", "ooh", "whoa"), repeated ("lalala") or held ("ooooh");
//     any held word ("sooo" is "so");
//   a capitalised word inside a sentence, a name ("Lesbia"), unless one
//     slip from a familiar word;
//   anything with a digit ("2nd", "'90s"); a single letter;
//   the user's word list and the words ignored in this document.
// Curly apostrophes count as apostrophes. For the line
//   "I'm runnin' thru the feild, ooh"
// CheckLine flags bytes [21, 26), "feild" ("thru" is in both dictionaries).
// Without a spelling dictionary nothing is flagged and Problem() says why.
//
// The verdict for each distinct word is kept, so checking a line again
// after an edit costs a lookup per word; what the user adds or ignores
// clears the verdicts.
#ifndef TAVLEN_RHYME_SPELLCHECKER_H
#define TAVLEN_RHYME_SPELLCHECKER_H

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "rhyme/SpellSuggester.h"

class HunspellDictionary;
class RhymeDictionary;
class UserWordList;
class WordFrequencies;

// A flagged word: bytes [start, end) of the line, apostrophes around it
// left out ("'feild'" flags feild).
struct SpellFlag {
  int start;
  int end;
  bool operator==(const SpellFlag& other) const { return start == other.start && end == other.end; }
};

class SpellChecker {
public:
  static constexpr size_t kSuggestionCount = 8;

  // The checker keeps references to all four; the word list receives what
  // AddToWordList adds.
  SpellChecker(RhymeDictionary& pronouncing, const WordFrequencies& frequencies,
               HunspellDictionary& spelling, UserWordList& userWords);

  // False when there is no spelling dictionary (nothing is then flagged).
  bool IsReady() const;
  // Why the checker is not ready, "" when it is.
  const std::string& Problem() const;

  // The flagged words of one line, in line order.
  std::vector<SpellFlag> CheckLine(std::string_view line);
  // The flagged words of the line that lie in its bytes [from, to), each
  // judged as CheckLine judges it, so that an edit rechecks only the words
  // it touched. from and to stand between words: at an end of the line or
  // next to an ASCII character that is no part of a word. What is given as
  // the line may start later than the line does, as long as it keeps the
  // last non-blank byte before from and the two before that byte (whether a
  // sentence or a quotation ends there decides a capitalised word's verdict).
  std::vector<SpellFlag> CheckLine(std::string_view line, size_t from, size_t to);
  // One word as it stands in the text (apostrophes around it belong to it:
  // "runnin'" is accepted, "runnin" too, "rnnin'" not). Without a spelling
  // dictionary every word is. The capitalised-name rule needs the line and
  // is CheckLine's alone.
  bool IsAccepted(std::string_view word);
  // Corrections for a word, best first (SpellSuggester).
  std::vector<std::string> Suggest(std::string_view word, size_t maxCount = kSuggestionCount);

  // Accepts the word from now on and saves it in the user's list. False
  // when the list could not be written (the word is accepted anyway for
  // this session; reason says why).
  bool AddToWordList(std::string_view word, std::string* reason = nullptr);
  // Accepts the word until ClearIgnored (a document closed or opened).
  void IgnoreInDocument(std::string_view word);
  void ClearIgnored();

  // Where the words of a line are: runs of letters, digits and apostrophes,
  // split at anything else (spaces, hyphens, punctuation, dashes and quotes
  // of any script). Start and end include the apostrophes around a word.
  struct Token {
    int start;
    int end;
  };
  static std::vector<Token> Tokenize(std::string_view line);
  // The word with curly apostrophes written as ASCII ones.
  static std::string Normalized(std::string_view word);

private:
  bool IsTokenAccepted(const std::string& token);
  bool IsWordAccepted(const std::string& word);
  bool Judge(const std::string& word);
  bool IsKnown(const std::string& word);
  bool IsKnownWithoutEnd(const std::string& word);
  bool IsKnownWithoutStart(const std::string& word);
  bool IsKnownWithInnerLetter(const std::string& word);
  bool IsContractionOfAccepted(const std::string& word);
  bool IsDroppedG(const std::string& word);
  bool IsHeldWord(const std::string& word);
  bool IsElidedBefore(const std::string& word);
  bool IsOtherSpelling(const std::string& lower);
  bool IsOldSpelling(const std::string& lower);
  bool IsOldVerbForm(const std::string& lower);
  bool IsOldPast(const std::string& lower);
  bool IsFamiliarWord(const std::string& lower);
  bool IsBuiltWord(const std::string& lower);
  bool IsAccentedAccepted(const std::string& word);
  bool IsNameInSentence(std::string_view word, std::string_view before);
  static bool IsVocable(const std::string& lower);
  void BuildReversedNames();

  RhymeDictionary& pronouncing;
  const WordFrequencies& frequencies;
  HunspellDictionary& spelling;
  UserWordList& userWords;
  SpellSuggester suggester;
  std::unordered_set<std::string> ignored;             // ASCII lower case
  std::unordered_map<std::string, bool> verdicts;      // word -> accepted
  std::unordered_map<std::string, bool> nameVerdicts;  // capitalised word -> a name inside a sentence
  std::vector<std::string> reversedNames;              // lower case, reversed, sorted; built on first use
};

#endif

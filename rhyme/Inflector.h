// Inflector: a word's stems and a lemma put in another word's form, from a
// Hunspell dictionary. "dreaming" has the stem "dream" reached by the suffix
// rule G (-ing); "fantasize" inflected like "dreaming" is "fantasizing".
//
// Hunspell generates by example only from dictionaries that describe their
// affixes morphologically, and the English one does not; there the suffix
// rule that the example's analysis names ("st:dream fl:G") is applied to the
// lemma as the .aff file writes it, and a form is kept only when Hunspell
// accepts it and stems it back to the lemma ("glad" + -er = "glader" is not).
// A prefix changes the meaning (happy, unhappy), so it stays on the stem.
//
// The Hunspell dictionary keeps the irregular verbs' past forms as words of
// their own ("came" is no form of "come" there), so a table of English
// irregular verbs adds those analyses: "came" is "come" in the past, and
// "arrive" in the past is "arrived" (the rule that adds -ed), "go" "went".
#ifndef TAVLEN_RHYME_INFLECTOR_H
#define TAVLEN_RHYME_INFLECTOR_H

#include <map>
#include <string>
#include <vector>

#include "rhyme/HunspellDictionary.h"

class Inflector {
public:
  static const char* const kAffixFileName;       // "en_US.aff", beside its .dic
  static const char* const kSystemFolder;        // "/usr/share/hunspell"

  // One way to reach a word from a stem: suffix is the rule's flag, '\0'
  // when the word is the stem itself, or kPast / kParticiple for a form of
  // the irregular-verb table.
  static constexpr char kPast = '\1';
  static constexpr char kParticiple = '\2';
  struct Analysis {
    std::string word;   // the word analysed
    std::string stem;
    char suffix;
  };

  // Finds the two files in the data search order (FileLocations), then in
  // kSystemFolder; without them nothing is stemmed or generated. The
  // thesaurus is English, so this is always the English dictionary, whatever
  // the user's language.
  Inflector();
  // The dictionary at basePath.aff and basePath.dic.
  explicit Inflector(const std::string& basePath);
  ~Inflector();
  Inflector(const Inflector&) = delete;
  Inflector& operator=(const Inflector&) = delete;

  bool IsLoaded() const { return hunspell.IsLoaded(); }
  // Every analysis of word through no affix or one suffix, in Hunspell's
  // order, each once; empty for a word Hunspell does not know.
  std::vector<Analysis> Analyze(const std::string& word);
  // The distinct stems of word.
  std::vector<std::string> Stem(const std::string& word);
  // The forms of lemma that the suffix rule of analysis makes (Hunspell's
  // generation by example first, the rule itself when that gives nothing);
  // the lemma itself for an analysis without a suffix.
  std::vector<std::string> Generate(const std::string& lemma, const Analysis& analysis);

private:
  // One line "SFX G e ing e" of the .aff file: strip "e", add "ing", where
  // the word ends in what condition matches.
  struct SuffixRule {
    char flag;
    std::string strip;
    std::string add;
    std::string condition;
  };
  void ReadAffixRules(const std::string& affixPath);
  bool StemsTo(const std::string& form, const std::string& lemma);
  std::vector<std::string> ApplySuffix(const std::string& lemma, char flag);
  static void AddIrregularAnalyses(const std::string& word, std::vector<Analysis>& analyses);
  std::vector<std::string> GenerateIrregular(const std::string& lemma, char form);

  HunspellDictionary hunspell;
  std::vector<SuffixRule> suffixRules;
  std::map<char, std::string> prefixes;   // flag -> the letters it puts before a stem
  char pastFlag = '\0';   // the suffix rule that adds -ed
};

#endif

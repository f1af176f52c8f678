// Thesaurus: the synonyms a MyThes thesaurus (index and data file) gives a
// word, read through libmythes. An entry has meanings, each a part of speech
// and its terms:
//   happy|4
//   (adj)|blessed (similar term)|cheerful (related term)|unhappy (antonym)|...
// A synonym here is any one-word term of any meaning, its note dropped
// ("cheerful"), except antonyms: "unhappy" is no synonym of "happy".
#ifndef TAVLEN_RHYME_THESAURUS_H
#define TAVLEN_RHYME_THESAURUS_H

#include <memory>
#include <string>
#include <vector>

class MyThes;

class Thesaurus {
public:
  static const char* const kIndexFileName;   // "th_en_US_v2.idx"
  static const char* const kDataFileName;    // "th_en_US_v2.dat"
  static const char* const kSystemFolder;    // "/usr/share/mythes"

  // Finds both files in the data search order (FileLocations), then in
  // kSystemFolder. Without them the thesaurus is empty and says why.
  Thesaurus();
  Thesaurus(const char* indexPath, const char* dataPath);
  ~Thesaurus();
  Thesaurus(const Thesaurus&) = delete;
  Thesaurus& operator=(const Thesaurus&) = delete;

  bool WasFileRead() const { return thesaurus != nullptr; }
  // One line, without its line feed, saying which file is missing and what
  // provides it; "" when the thesaurus was read.
  const std::string& GetMissingMessage() const { return missingMessage; }
  // The synonyms of word (looked up in lower case): lower-case ASCII words
  // in the thesaurus's order, each once, the word itself left out. Terms of
  // several words, names (capitalised) and terms with other characters are
  // left out: they cannot be pronouncing-dictionary entries.
  // closeOnly keeps the terms the thesaurus gives without a note: those of
  // the word's own sense, not "(similar term)", "(related term)" or
  // "(generic term)".
  std::vector<std::string> GetSynonyms(const std::string& word, bool closeOnly = false) const;

private:
  void Open(const std::string& indexPath, const std::string& dataPath);

  std::unique_ptr<MyThes> thesaurus;
  std::string missingMessage;
};

#endif

// HunspellDictionary: the system's Hunspell spelling dictionary, the only
// place the engine calls Hunspell. Which dictionary follows the user's
// language: LANG=en_GB.UTF-8 reads /usr/share/hunspell/en_GB.aff and .dic
// when they are installed, en_US otherwise. A dictionary that cannot be
// found leaves the object empty: it accepts nothing, suggests nothing, and
// Problem() says what was missing.
#ifndef TAVLEN_RHYME_HUNSPELLDICTIONARY_H
#define TAVLEN_RHYME_HUNSPELLDICTIONARY_H

#include <memory>
#include <string>
#include <vector>

class Hunspell;

class HunspellDictionary {
public:
  static const char* const kFallbackLanguage;   // "en_US"

  // The language the user's messages are in: the first set of LC_ALL,
  // LC_MESSAGES and LANG with its encoding and modifier cut off
  // ("en_GB.UTF-8@euro" -> "en_GB"); kFallbackLanguage for none, "C" or
  // "POSIX".
  static std::string UserLanguage();
  // The folders the system's dictionaries are installed in.
  static std::vector<std::string> SystemFolders();
  // The path without extension (FOLDER/LANGUAGE) of the first folder that
  // holds both LANGUAGE.aff and LANGUAGE.dic, trying language and then
  // kFallbackLanguage; "" when neither is installed.
  static std::string FindDictionary(const std::string& language,
                                    const std::vector<std::string>& folders);

  // The dictionary for UserLanguage() from SystemFolders().
  HunspellDictionary();
  // The dictionary at basePath.aff and basePath.dic.
  explicit HunspellDictionary(const std::string& basePath);
  ~HunspellDictionary();
  HunspellDictionary(const HunspellDictionary&) = delete;
  HunspellDictionary& operator=(const HunspellDictionary&) = delete;

  bool IsLoaded() const { return hunspell != nullptr; }
  // Why nothing was loaded ("" when loaded).
  const std::string& Problem() const { return problem; }
  // The base path that was loaded.
  const std::string& Path() const { return path; }

  // True when the dictionary knows the word in this letter case (a
  // capitalised form of a lower-case entry counts). Words are UTF-8.
  bool Spell(const std::string& word);
  // Hunspell's own candidates for a word, in its order.
  std::vector<std::string> Suggest(const std::string& word);
  // Hunspell's morphological analyses (" st:dream fl:G"), stems, and forms
  // of word made like example; empty when nothing is loaded.
  std::vector<std::string> Analyze(const std::string& word);
  std::vector<std::string> Stem(const std::string& word);
  std::vector<std::string> Generate(const std::string& word, const std::string& example);

private:
  void Load(const std::string& basePath);

  std::unique_ptr<Hunspell> hunspell;
  std::string path;
  std::string problem;
};

#endif

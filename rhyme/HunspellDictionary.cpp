/*
 * Finds a Hunspell dictionary for the user's language and passes words to the library. The
 * constructors either load a dictionary through Load or leave a message in problem and hunspell
 * null. Queries may still be made in that state: Spell returns false and the others return empty
 * lists.
 */
#include "rhyme/HunspellDictionary.h"

#include <unistd.h>

#include <cstdlib>

#include <hunspell.hxx>

const char* const HunspellDictionary::kFallbackLanguage = "en_US";

namespace {

bool IsReadable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

// Both files are needed: .aff holds the affix rules, .dic the words.
bool HasDictionary(const std::string& basePath) {
  return IsReadable(basePath + ".aff") && IsReadable(basePath + ".dic");
}

}  // namespace

std::string HunspellDictionary::UserLanguage() {
  // The order follows POSIX locale precedence, and an empty variable counts as unset.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(variable);
    if (value == nullptr || value[0] == '\0') continue;
    std::string language(value);
    // de_DE.UTF-8 becomes de_DE; with neither mark present find_first_of gives npos and substr
    // keeps the whole name.
    language = language.substr(0, language.find_first_of(".@"));
    // This is break, not continue: LC_ALL=C decides the matter, so a LANG of de_DE is not
    // consulted and the fallback is used.
    if (language.empty() || language == "C" || language == "POSIX") break;
    return language;
  }
  return kFallbackLanguage;
}

std::vector<std::string> HunspellDictionary::SystemFolders() {
  return {"/usr/share/hunspell", "/usr/share/myspell", "/usr/share/myspell/dicts"};
}

std::string HunspellDictionary::FindDictionary(const std::string& language,
                                               const std::vector<std::string>& folders) {
  // The language is tried in all folders before the fallback in any, so de_DE in the last folder
  // beats en_US in the first.
  for (const std::string& name : {language, std::string(kFallbackLanguage)}) {
    // A name is a file name, never a path of its own.
    if (name.empty() || name.find('/') != std::string::npos) continue;
    for (const std::string& folder : folders) {
      std::string basePath = folder + "/" + name;
      if (HasDictionary(basePath)) return basePath;
    }
  }
  return std::string();
}

HunspellDictionary::HunspellDictionary() {
  std::string language = UserLanguage();
  std::string basePath = FindDictionary(language, SystemFolders());
  if (basePath.empty()) {
    problem = "no Hunspell dictionary for " + language + " or " + kFallbackLanguage +
              " is installed (looked in /usr/share/hunspell and /usr/share/myspell)";
    return;
  }
  Load(basePath);
}

HunspellDictionary::HunspellDictionary(const std::string& basePath) { Load(basePath); }

HunspellDictionary::~HunspellDictionary() = default;

void HunspellDictionary::Load(const std::string& basePath) {
  // Hunspell itself reports a missing file on stderr and then accepts
  // nothing; checking first gives one clear message instead.
  if (!HasDictionary(basePath)) {
    problem = "no Hunspell dictionary at " + basePath + ".aff and " + basePath + ".dic";
    return;
  }
  // Set only after both files are found, so a failed Load does not change path.
  path = basePath;
  hunspell = std::make_unique<Hunspell>((basePath + ".aff").c_str(), (basePath + ".dic").c_str());
}

bool HunspellDictionary::Spell(const std::string& word) {
  return hunspell != nullptr && hunspell->spell(word);
}

std::vector<std::string> HunspellDictionary::Suggest(const std::string& word) {
  if (hunspell == nullptr) return {};
  return hunspell->suggest(word);
}

std::vector<std::string> HunspellDictionary::Analyze(const std::string& word) {
  if (hunspell == nullptr) return {};
  return hunspell->analyze(word);
}

std::vector<std::string> HunspellDictionary::Stem(const std::string& word) {
  if (hunspell == nullptr) return {};
  return hunspell->stem(word);
}

std::vector<std::string> HunspellDictionary::Generate(const std::string& word, const std::string& example) {
  if (hunspell == nullptr) return {};
  return hunspell->generate(word, example);
}

/*
 * Locates the thesaurus files, opens them with MyThes and filters its entries down to plain single
 * words. Both constructors test that the files are readable before calling Open; if one is not,
 * they set missingMessage and leave the thesaurus pointer null. GetSynonyms tests that pointer and
 * returns an empty list without it, so callers need no check of their own.
 */
#include "rhyme/Thesaurus.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include <mythes.hxx>

#include "rhyme/FileLocations.h"

const char* const Thesaurus::kIndexFileName = "th_en_US_v2.idx";
const char* const Thesaurus::kDataFileName = "th_en_US_v2.dat";
const char* const Thesaurus::kSystemFolder = "/usr/share/mythes";

namespace {

std::string FirstReadable(const std::vector<std::string>& places) {
  for (const std::string& place : places) {
    if (access(place.c_str(), R_OK) == 0) return place;
  }
  return std::string();
}

std::vector<std::string> Places(const char* name) {
  std::vector<std::string> places = FileLocations::DataFileCandidates(name, FileLocations::ExecutableFolder());
  places.push_back(std::string(Thesaurus::kSystemFolder) + "/" + name);
  return places;
}

std::string LowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// "cheerful (related term)" -> "cheerful"; "" for an antonym and for a term
// that is not one plain lower-case word.
std::string SynonymOf(const std::string& term) {
  // Without a note find gives npos, and substr(0, npos) then takes the whole term. The compared
  // length 10 is that of " (antonym)" with its leading space. A term such as "well off" fails the
  // plain test because of its space.
  size_t note = term.find(" (");
  if (note != std::string::npos && term.compare(note, 10, " (antonym)") == 0) return std::string();
  std::string word = term.substr(0, note);
  bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || c == '\'' || c == '-';
  });
  return plain ? word : std::string();
}

}  // namespace

Thesaurus::Thesaurus() {
  // Each file is searched for on its own. When both are missing, the message names the index.
  std::string index = FirstReadable(Places(kIndexFileName));
  std::string data = FirstReadable(Places(kDataFileName));
  if (index.empty() || data.empty()) {
    missingMessage = std::string("no thesaurus: ") + (index.empty() ? kIndexFileName : kDataFileName) +
                     " is neither in data/ nor in " + kSystemFolder + " (install mythes-en-us)";
    return;
  }
  Open(index, data);
}

Thesaurus::Thesaurus(const char* indexPath, const char* dataPath) {
  bool indexReadable = access(indexPath, R_OK) == 0;
  if (!indexReadable || access(dataPath, R_OK) != 0) {
    missingMessage = std::string("no thesaurus: could not read ") + (indexReadable ? dataPath : indexPath);
    return;
  }
  Open(indexPath, dataPath);
}

// Defined here, where mythes.hxx makes MyThes complete: the header only declares the class, and
// unique_ptr cannot delete an incomplete type.
Thesaurus::~Thesaurus() = default;

void Thesaurus::Open(const std::string& indexPath, const std::string& dataPath) {
  thesaurus = std::make_unique<MyThes>(indexPath.c_str(), dataPath.c_str());
}

std::vector<std::string> Thesaurus::GetSynonyms(const std::string& word, bool closeOnly) const {
  std::vector<std::string> synonyms;
  if (thesaurus == nullptr || word.empty()) return synonyms;
  std::string key = LowerCase(word);
  mentry* meanings = nullptr;
  int count = thesaurus->Lookup(key.c_str(), static_cast<int>(key.size()), &meanings);
  for (int m = 0; m < count; ++m) {
    for (int s = 0; s < meanings[m].count; ++s) {
      // This test needs the raw term, since SynonymOf drops the note: with closeOnly "blessed
      // (similar term)" is skipped, otherwise it yields "blessed".
      if (closeOnly && strstr(meanings[m].psyns[s], " (") != nullptr) continue;
      std::string synonym = SynonymOf(meanings[m].psyns[s]);
      if (synonym.empty() || synonym == key) continue;
      if (std::find(synonyms.begin(), synonyms.end(), synonym) == synonyms.end()) synonyms.push_back(synonym);
    }
  }
  // The meanings are released with the count Lookup returned, and only after the loops, as psyns
  // points into them. The synonyms returned are copies.
  if (meanings != nullptr) thesaurus->CleanUpAfterLookup(&meanings, count);
  return synonyms;
}

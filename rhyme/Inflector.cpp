#include "rhyme/Inflector.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <hunspell.hxx>

#include "rhyme/FileLocations.h"

const char* const Inflector::kAffixFileName = "en_US.aff";
const char* const Inflector::kDictionaryFileName = "en_US.dic";
const char* const Inflector::kSystemFolder = "/usr/share/hunspell";

namespace {

// The first readable place of name: the data search order, then folder.
// Quiet: a missing file is reported by the caller, once.
std::string FindQuietly(const char* name, const char* folder) {
  std::vector<std::string> places = FileLocations::DataFileCandidates(name, FileLocations::ExecutableFolder());
  places.push_back(std::string(folder) + "/" + name);
  for (const std::string& place : places) {
    if (access(place.c_str(), R_OK) == 0) return place;
  }
  return std::string();
}

// Whether word ends in what an affix condition describes: letters and
// bracketed sets ("[^aeiou]y"), "." for any letter.
bool EndsAsCondition(const std::string& word, const std::string& condition) {
  std::vector<std::string> elements;   // each a letter, "." or a set with its brackets
  for (size_t i = 0; i < condition.size(); ++i) {
    if (condition[i] == '[') {
      size_t close = condition.find(']', i);
      if (close == std::string::npos) return false;
      elements.push_back(condition.substr(i, close - i + 1));
      i = close;
    } else {
      elements.push_back(condition.substr(i, 1));
    }
  }
  if (elements.size() > word.size()) return false;
  size_t at = word.size() - elements.size();
  for (const std::string& element : elements) {
    char c = word[at++];
    if (element == ".") continue;
    if (element.size() == 1) {
      if (element[0] != c) return false;
      continue;
    }
    bool negated = element[1] == '^';
    std::string set = element.substr(negated ? 2 : 1, element.size() - (negated ? 3 : 2));
    if ((set.find(c) != std::string::npos) == negated) return false;
  }
  return true;
}

}  // namespace

Inflector::Inflector() {
  std::string affix = FindQuietly(kAffixFileName, kSystemFolder);
  std::string dictionary = FindQuietly(kDictionaryFileName, kSystemFolder);
  if (!affix.empty() && !dictionary.empty()) Load(affix.c_str(), dictionary.c_str());
}

Inflector::Inflector(const char* affixPath, const char* dictionaryPath) {
  if (access(affixPath, R_OK) == 0 && access(dictionaryPath, R_OK) == 0) Load(affixPath, dictionaryPath);
}

Inflector::~Inflector() = default;

void Inflector::Load(const char* affixPath, const char* dictionaryPath) {
  hunspell = std::make_unique<Hunspell>(affixPath, dictionaryPath);
  ReadAffixRules(affixPath);
}

// Header lines ("SFX G Y 2") name a flag; rule lines have five fields or
// more ("SFX G e ing e"), "0" meaning nothing to strip or add.
void Inflector::ReadAffixRules(const char* affixPath) {
  std::ifstream in(affixPath);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind, flag, strip, add, condition;
    if (!(fields >> kind >> flag >> strip >> add) || flag.size() != 1) continue;
    if (kind == "PFX") {
      if (prefixFlags.find(flag[0]) == std::string::npos) prefixFlags += flag[0];
      continue;
    }
    if (kind != "SFX" || !(fields >> condition)) continue;
    suffixRules.push_back({flag[0], strip == "0" ? "" : strip, add == "0" ? "" : add, condition});
  }
}

bool Inflector::IsPrefixFlag(char flag) const { return prefixFlags.find(flag) != std::string::npos; }

// Hunspell writes an analysis as fields " st:dream fl:G".
std::vector<Inflector::Analysis> Inflector::Analyze(const std::string& word) {
  std::vector<Analysis> analyses;
  if (hunspell == nullptr) return analyses;
  for (const std::string& text : hunspell->analyze(word)) {
    std::istringstream fields(text);
    std::string field, stem, suffixes;
    bool prefixed = false;
    while (fields >> field) {
      if (field.compare(0, 3, "st:") == 0) stem = field.substr(3);
      if (field.compare(0, 3, "fl:") == 0 && field.size() == 4) {
        if (IsPrefixFlag(field[3])) prefixed = true;
        else suffixes += field[3];
      }
    }
    if (stem.empty() || prefixed || suffixes.size() > 1) continue;
    Analysis analysis{word, stem, suffixes.empty() ? '\0' : suffixes[0]};
    bool seen = std::any_of(analyses.begin(), analyses.end(), [&](const Analysis& a) {
      return a.stem == analysis.stem && a.suffix == analysis.suffix;
    });
    if (!seen) analyses.push_back(analysis);
  }
  return analyses;
}

std::vector<std::string> Inflector::Stem(const std::string& word) {
  std::vector<std::string> stems;
  for (const Analysis& analysis : Analyze(word)) {
    if (std::find(stems.begin(), stems.end(), analysis.stem) == stems.end()) stems.push_back(analysis.stem);
  }
  return stems;
}

bool Inflector::StemsTo(const std::string& form, const std::string& lemma) {
  if (!hunspell->spell(form)) return false;
  std::vector<std::string> stems = hunspell->stem(form);
  return std::find(stems.begin(), stems.end(), lemma) != stems.end();
}

std::vector<std::string> Inflector::Generate(const std::string& lemma, const Analysis& analysis) {
  std::vector<std::string> forms;
  if (analysis.suffix == '\0') return {lemma};
  if (hunspell == nullptr) return forms;
  for (const std::string& form : hunspell->generate(lemma, analysis.word)) {
    if (StemsTo(form, lemma) && std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
  }
  if (!forms.empty()) return forms;
  for (const SuffixRule& rule : suffixRules) {
    if (rule.flag != analysis.suffix || !EndsAsCondition(lemma, rule.condition)) continue;
    if (lemma.size() < rule.strip.size() ||
        lemma.compare(lemma.size() - rule.strip.size(), rule.strip.size(), rule.strip) != 0) {
      continue;
    }
    std::string form = lemma.substr(0, lemma.size() - rule.strip.size()) + rule.add;
    if (StemsTo(form, lemma) && std::find(forms.begin(), forms.end(), form) == forms.end()) {
      forms.push_back(form);
    }
  }
  return forms;
}

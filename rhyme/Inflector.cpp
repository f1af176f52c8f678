/*
 * Splits English words into a stem and at most one suffix, and puts other lemmas into the form so
 * found. Construction loads the dictionary and then reads its .aff file again for the prefix
 * letters, the suffix rules and the flag of the -ed rule; after that this state is only read.
 * Analyze yields records whose suffix character steers Generate: a marker for an irregular form
 * leads to the verb table, while a rule flag leads to Hunspell's generation by example and then,
 * if that gives nothing, to the stored rules. Forms built by rule or example must pass StemsTo,
 * but those from the table are returned as written.
 */
#include "rhyme/Inflector.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>


#include "rhyme/FileLocations.h"

const char* const Inflector::kAffixFileName = "en_US.aff";
const char* const Inflector::kSystemFolder = "/usr/share/hunspell";

namespace {

// The first readable place of name: the data search order, then folder.
// Quiet: a missing file is reported by the caller, once.
// The first place of the data search order, then the system folder, that
// holds both files, as a path without extension; "" for none.
std::string EnglishDictionaryBase() {
  std::vector<std::string> places =
      FileLocations::DataFileCandidates(Inflector::kAffixFileName, FileLocations::ExecutableFolder());
  places.push_back(std::string(Inflector::kSystemFolder) + "/" + Inflector::kAffixFileName);
  for (const std::string& affix : places) {
    // Cutting the four characters of ".aff" relies on each place ending in kAffixFileName:
    // "/usr/share/hunspell/en_US.aff" becomes "/usr/share/hunspell/en_US".
    const std::string base = affix.substr(0, affix.size() - strlen(".aff"));
    // Both files must be readable in the same place, so an .aff from one folder is never paired
    // with a .dic from another.
    if (access(affix.c_str(), R_OK) == 0 && access((base + ".dic").c_str(), R_OK) == 0) return base;
  }
  return std::string();
}

// Whether word ends in what an affix condition describes: letters and
// bracketed sets ("[^aeiou]y"), "." for any letter.
bool EndsAsCondition(const std::string& word, const std::string& condition) {
  // "[^aeiou]y" becomes two elements, "[^aeiou]" and "y", and each is matched against one byte of
  // word.
  std::vector<std::string> elements;   // each a letter, "." or a set with its brackets
  for (size_t i = 0; i < condition.size(); ++i) {
    if (condition[i] == '[') {
      size_t close = condition.find(']', i);
      // A set that is never closed makes the condition match no word.
      if (close == std::string::npos) return false;
      elements.push_back(condition.substr(i, close - i + 1));
      // The loop's own increment then steps past the bracket.
      i = close;
    } else {
      elements.push_back(condition.substr(i, 1));
    }
  }
  // A word shorter than its condition cannot match, and leaving here keeps the unsigned
  // subtraction below from wrapping around.
  if (elements.size() > word.size()) return false;
  // The elements are lined up with the word's end: for "happy" and two elements, matching starts
  // at index 3.
  size_t at = word.size() - elements.size();
  for (const std::string& element : elements) {
    char c = word[at++];
    if (element == ".") continue;
    if (element.size() == 1) {
      if (element[0] != c) return false;
      continue;
    }
    bool negated = element[1] == '^';
    // Drops the brackets and the caret: "[^aeiou]" has 8 characters, so 5 are taken from index 2,
    // and "[ey]" has 4, so 2 are taken from index 1.
    std::string set = element.substr(negated ? 2 : 1, element.size() - (negated ? 3 : 2));
    // Fails when a negated set holds the letter or a plain set lacks it.
    if ((set.find(c) != std::string::npos) == negated) return false;
  }
  return true;
}

// The common irregular verbs of English grammar: base, past, past
// participle (written once when they are the same word). Taken from the
// grammar's list of strong and irregular verbs, not from any text we measure.
struct IrregularVerb {
  const char* base;
  const char* past;
  const char* participle;
};

// The order of rows does not matter to the lookups as long as each base has one row. A word may be
// a base in one row and a past in another, as "lay" is for "lie".
const IrregularVerb kIrregularVerbs[] = {
    {"arise", "arose", "arisen"},    {"awake", "awoke", "awoken"},     {"be", "was", "been"},
    {"bear", "bore", "borne"},
    {"beat", "beat", "beaten"},      {"become", "became", "become"},   {"begin", "began", "begun"},
    {"bend", "bent", "bent"},        {"bind", "bound", "bound"},       {"bite", "bit", "bitten"},
    {"bleed", "bled", "bled"},       {"blow", "blew", "blown"},        {"break", "broke", "broken"},
    {"breed", "bred", "bred"},       {"bring", "brought", "brought"},  {"build", "built", "built"},
    {"burn", "burnt", "burnt"},      {"buy", "bought", "bought"},      {"catch", "caught", "caught"},
    {"choose", "chose", "chosen"},   {"cling", "clung", "clung"},      {"come", "came", "come"},
    {"creep", "crept", "crept"},     {"deal", "dealt", "dealt"},       {"dig", "dug", "dug"},
    {"do", "did", "done"},           {"draw", "drew", "drawn"},        {"dream", "dreamt", "dreamt"},
    {"drink", "drank", "drunk"},     {"drive", "drove", "driven"},     {"dwell", "dwelt", "dwelt"},
    {"eat", "ate", "eaten"},         {"fall", "fell", "fallen"},       {"feed", "fed", "fed"},
    {"feel", "felt", "felt"},        {"fight", "fought", "fought"},    {"find", "found", "found"},
    {"flee", "fled", "fled"},        {"fling", "flung", "flung"},      {"fly", "flew", "flown"},
    {"forbid", "forbade", "forbidden"}, {"forget", "forgot", "forgotten"}, {"forgive", "forgave", "forgiven"},
    {"foretell", "foretold", "foretold"}, {"freeze", "froze", "frozen"}, {"get", "got", "gotten"},
    {"give", "gave", "given"},       {"go", "went", "gone"},           {"grind", "ground", "ground"},
    {"grow", "grew", "grown"},       {"hang", "hung", "hung"},         {"have", "had", "had"},
    {"hear", "heard", "heard"},      {"hide", "hid", "hidden"},        {"hold", "held", "held"},
    {"keep", "kept", "kept"},        {"kneel", "knelt", "knelt"},      {"know", "knew", "known"},
    {"lay", "laid", "laid"},         {"lead", "led", "led"},           {"lean", "leant", "leant"},
    {"leap", "leapt", "leapt"},      {"leave", "left", "left"},        {"lend", "lent", "lent"},
    {"lie", "lay", "lain"},          {"light", "lit", "lit"},          {"lose", "lost", "lost"},
    {"make", "made", "made"},        {"mean", "meant", "meant"},       {"meet", "met", "met"},
    {"pay", "paid", "paid"},         {"ride", "rode", "ridden"},       {"ring", "rang", "rung"},
    {"rise", "rose", "risen"},       {"run", "ran", "run"},            {"say", "said", "said"},
    {"see", "saw", "seen"},          {"seek", "sought", "sought"},     {"sell", "sold", "sold"},
    {"send", "sent", "sent"},        {"shake", "shook", "shaken"},     {"shine", "shone", "shone"},
    {"shoot", "shot", "shot"},       {"show", "showed", "shown"},      {"shrink", "shrank", "shrunk"},
    {"sing", "sang", "sung"},        {"sink", "sank", "sunk"},         {"sit", "sat", "sat"},
    {"slay", "slew", "slain"},       {"sleep", "slept", "slept"},      {"slide", "slid", "slid"},
    {"sling", "slung", "slung"},     {"speak", "spoke", "spoken"},     {"speed", "sped", "sped"},
    {"spend", "spent", "spent"},     {"spin", "spun", "spun"},         {"spring", "sprang", "sprung"},
    {"stand", "stood", "stood"},     {"steal", "stole", "stolen"},     {"stick", "stuck", "stuck"},
    {"sting", "stung", "stung"},     {"stride", "strode", "stridden"}, {"strike", "struck", "struck"},
    {"string", "strung", "strung"},  {"strive", "strove", "striven"},  {"swear", "swore", "sworn"},
    {"sweep", "swept", "swept"},     {"swim", "swam", "swum"},         {"swing", "swung", "swung"},
    {"take", "took", "taken"},       {"teach", "taught", "taught"},    {"tear", "tore", "torn"},
    {"tell", "told", "told"},        {"think", "thought", "thought"},  {"throw", "threw", "thrown"},
    {"tread", "trod", "trodden"},    {"understand", "understood", "understood"}, {"wake", "woke", "woken"},
    {"wear", "wore", "worn"},        {"weave", "wove", "woven"},       {"weep", "wept", "wept"},
    {"win", "won", "won"},           {"wind", "wound", "wound"},       {"wring", "wrung", "wrung"},
    {"write", "wrote", "written"},
};

// Matches base forms only, so "went" finds nothing. The pointer is into the static table and stays
// valid.
const IrregularVerb* FindIrregular(const std::string& base) {
  for (const IrregularVerb& verb : kIrregularVerbs) {
    if (base == verb.base) return &verb;
  }
  return nullptr;
}

}  // namespace

Inflector::Inflector() : Inflector(EnglishDictionaryBase()) {}

Inflector::Inflector(const std::string& basePath) : hunspell(basePath) {
  // Without a dictionary the rules stay empty and pastFlag stays '\0', which GenerateIrregular
  // checks for.
  if (hunspell.IsLoaded()) ReadAffixRules(basePath + ".aff");
}

Inflector::~Inflector() = default;

// Header lines ("SFX G Y 2") name a flag; rule lines have five fields or
// more ("SFX G e ing e"), "0" meaning nothing to strip or add.
void Inflector::ReadAffixRules(const std::string& affixPath) {
  std::ifstream in(affixPath);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind, flag, strip, add, condition;
    // A header line such as "SFX G Y 2" has four fields, so reading condition fails and the line
    // is skipped. Flags longer than one character are skipped too, because an Analysis holds its
    // suffix as a single char.
    if (!(fields >> kind >> flag >> strip >> add >> condition) || flag.size() != 1) continue;
    if (kind == "PFX") {
      // Every English prefix rule adds letters and strips none ("PFX A 0 re .").
      if (strip == "0") prefixes[flag[0]] = add;
      continue;
    }
    if (kind != "SFX") continue;
    // "SFX G e ing e" is stored as G, "e", "ing", "e". File order is kept, and it decides the
    // order of the forms ApplySuffix returns.
    suffixRules.push_back({flag[0], strip == "0" ? "" : strip, add == "0" ? "" : add, condition});
    // The first rule adding exactly "ed" settles the flag. Rules under the same flag that add
    // other letters do not set it, but ApplySuffix tries them as well.
    if (pastFlag == '\0' && suffixRules.back().add == "ed") pastFlag = flag[0];
  }
}

// Hunspell writes an analysis as fields " st:dream fl:G". A prefix is put
// back on the stem: "returning" is "return" + -ing, not "turn".
std::vector<Inflector::Analysis> Inflector::Analyze(const std::string& word) {
  std::vector<Analysis> analyses;
  for (const std::string& text : hunspell.Analyze(word)) {
    std::istringstream fields(text);
    std::string field, stem, prefix, suffixes;
    while (fields >> field) {
      if (field.compare(0, 3, "st:") == 0) stem = field.substr(3);
      // Only a one-character flag is taken, so "fl:G" with its four characters passes.
      if (field.compare(0, 3, "fl:") != 0 || field.size() != 4) continue;
      auto rule = prefixes.find(field[3]);
      // A flag known as a prefix adds its letters; any other counts as a suffix.
      if (rule != prefixes.end()) {
        prefix += rule->second;
      } else {
        suffixes += field[3];
      }
    }
    // With the rule "PFX A 0 re .", the fields "st:turn fl:A fl:G" give the prefix "re", the stem
    // "return" and the suffix G.
    stem = prefix + stem;
    // Equal sizes mean that no stem was named. More than one suffix is dropped because an Analysis
    // carries one flag, and the word must really begin with the letters put back.
    if (stem.size() == prefix.size() || suffixes.size() > 1 || word.compare(0, prefix.size(), prefix) != 0) continue;
    Analysis analysis{word, stem, suffixes.empty() ? '\0' : suffixes[0]};
    // Analyses that differ only in fields ignored above come out equal here, so they are kept
    // once.
    bool seen = std::any_of(analyses.begin(), analyses.end(), [&](const Analysis& a) {
      return a.stem == analysis.stem && a.suffix == analysis.suffix;
    });
    if (!seen) analyses.push_back(analysis);
  }
  AddIrregularAnalyses(word, analyses);
  return analyses;
}

void Inflector::AddIrregularAnalyses(const std::string& word, std::vector<Analysis>& analyses) {
  for (const IrregularVerb& verb : kIrregularVerbs) {
    // "came" gives "come" with kPast. "beat" gives nothing, since its past is spelled like its
    // base.
    if (word == verb.past && word != verb.base) analyses.push_back({word, verb.base, kPast});
    // A participle spelled like the past is left to the line above, so "bent" is reported as kPast
    // only, and "go" inflected like it becomes "went", not "gone".
    if (word == verb.participle && word != verb.past && word != verb.base) {
      analyses.push_back({word, verb.base, kParticiple});
    }
  }
}

// An irregular verb's own form; a regular one's past by the -ed rule.
std::vector<std::string> Inflector::GenerateIrregular(const std::string& lemma, char form) {
  const IrregularVerb* verb = FindIrregular(lemma);
  if (verb != nullptr) return {form == kPast ? verb->past : verb->participle};
  // A regular verb has one form for both markers, so kPast and kParticiple use the same rule here.
  return pastFlag == '\0' ? std::vector<std::string>() : ApplySuffix(lemma, pastFlag);
}

std::vector<std::string> Inflector::Stem(const std::string& word) {
  std::vector<std::string> stems;
  // Going through Analyze keeps prefixes on the stems and includes the irregular verbs; StemsTo
  // asks Hunspell directly and does neither.
  for (const Analysis& analysis : Analyze(word)) {
    if (std::find(stems.begin(), stems.end(), analysis.stem) == stems.end()) stems.push_back(analysis.stem);
  }
  return stems;
}

bool Inflector::StemsTo(const std::string& form, const std::string& lemma) {
  if (!hunspell.Spell(form)) return false;
  std::vector<std::string> stems = hunspell.Stem(form);
  return std::find(stems.begin(), stems.end(), lemma) != stems.end();
}

std::vector<std::string> Inflector::Generate(const std::string& lemma, const Analysis& analysis) {
  // This comes before the load check, so the lemma is returned even without a dictionary.
  if (analysis.suffix == '\0') return {lemma};
  if (!hunspell.IsLoaded()) return {};
  // The two markers are no flags of the .aff file, so they must be handled before any rule is
  // looked up.
  if (analysis.suffix == kPast || analysis.suffix == kParticiple) return GenerateIrregular(lemma, analysis.suffix);
  // The -ed rule on an irregular verb makes no word ("bed" from "be").
  const IrregularVerb* verb = analysis.suffix == pastFlag ? FindIrregular(lemma) : nullptr;
  if (verb != nullptr) {
    // The -ed flag does not tell past from participle, so both are offered: "go" gives "went" and
    // "gone", "bend" gives only "bent".
    std::vector<std::string> forms = {verb->past};
    if (strcmp(verb->participle, verb->past) != 0) forms.push_back(verb->participle);
    return forms;
  }
  std::vector<std::string> forms;
  for (const std::string& form : hunspell.Generate(lemma, analysis.word)) {
    if (StemsTo(form, lemma) && std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
  }
  return forms.empty() ? ApplySuffix(lemma, analysis.suffix) : forms;
}

std::vector<std::string> Inflector::ApplySuffix(const std::string& lemma, char flag) {
  std::vector<std::string> forms;
  for (const SuffixRule& rule : suffixRules) {
    // The condition is tested on the whole lemma, before anything is stripped.
    if (rule.flag != flag || !EndsAsCondition(lemma, rule.condition)) continue;
    // The size test must come first, as the subtraction in the comparison would wrap around for a
    // lemma shorter than strip.
    if (lemma.size() < rule.strip.size() ||
        lemma.compare(lemma.size() - rule.strip.size(), rule.strip.size(), rule.strip) != 0) {
      continue;
    }
    // "fantasize" under "SFX G e ing e" loses its last letter and becomes "fantasiz" + "ing".
    std::string form = lemma.substr(0, lemma.size() - rule.strip.size()) + rule.add;
    if (StemsTo(form, lemma) && std::find(forms.begin(), forms.end(), form) == forms.end()) {
      forms.push_back(form);
    }
  }
  return forms;
}

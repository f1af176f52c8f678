// libFuzzer target: the spelling checker's line reader and the user's word
// list. Each input is checked as a line of lyrics against a small Hunspell
// dictionary: every flagged span lies inside the line, the spans come in
// order without overlapping, and a second check of the same line (from the
// verdicts kept) flags the same. The input is also read as words.txt: what
// is read as a list holds every word it lists. Built and run by tools/fuzz.sh.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "rhyme/HunspellDictionary.h"
#include "rhyme/RhymeDictionary.h"
#include "rhyme/SpellChecker.h"
#include "rhyme/UserWordList.h"
#include "rhyme/WordFrequencies.h"

namespace {

std::string TempPath(const char* name) {
  const char* dir = getenv("TMPDIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/tavlen-fuzz-spell-" + std::to_string(getpid()) + name;
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

struct Fixture {
  RhymeDictionary* pronouncing;
  WordFrequencies frequencies;
  HunspellDictionary* spelling;
  UserWordList userWords{""};
  SpellChecker* checker;
};

Fixture& Checker() {
  static Fixture* fixture = [] {
    Fixture* f = new Fixture;
    const std::string dict = TempPath(".dict");
    WriteFile(dict, "HELLO  HH AH0 L OW1\nWORLD  W ER1 L D\nRUNNING  R AH1 N IH0 NG\nLA  L AA1\n");
    f->pronouncing = new RhymeDictionary(dict.c_str());
    unlink(dict.c_str());
    const std::string base = TempPath("-xx");
    WriteFile(base + ".aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwzESIANRTOLCDUGMPHBYFVKWZ'\n");
    WriteFile(base + ".dic", "4\nhello\nworld\nthe\nfield\n");
    f->spelling = new HunspellDictionary(base);
    unlink((base + ".aff").c_str());
    unlink((base + ".dic").c_str());
    f->checker = new SpellChecker(*f->pronouncing, f->frequencies, *f->spelling, f->userWords);
    return f;
  }();
  return *fixture;
}

void CheckSpans(const std::string& line) {
  SpellChecker& checker = *Checker().checker;
  const std::vector<SpellFlag> flags = checker.CheckLine(line);
  int end = 0;
  for (const SpellFlag& flag : flags) {
    if (flag.start < end || flag.end <= flag.start || flag.end > static_cast<int>(line.size())) abort();
    end = flag.end;
  }
  if (checker.CheckLine(line) != flags) abort();
}

void CheckWordList(const std::string& text) {
  static const std::string path = TempPath("-words.txt");
  WriteFile(path, text);
  UserWordList list(path);
  for (const std::string& word : list.Words()) {
    if (!list.Contains(word)) abort();
  }
  if (list.WasDamaged() && !list.Words().empty()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckSpans(text.substr(0, text.find('\n')));
  CheckWordList(text);
  return 0;
}

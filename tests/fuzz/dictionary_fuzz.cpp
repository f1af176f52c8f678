// libFuzzer target: the dictionary file reader and parser. Each input is
// written to a file and read back through LoadFile; inputs whose entries the
// loader would reject (it ends the program by design) stop at the check, all
// others are loaded and every entry must be found again, rhyme with itself
// and appear in its own listing. Built and run by tools/fuzz.sh.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "rhyme/FileManip.h"
#include "rhyme/RhymeDictionary.h"
#include "rhyme/Word.h"

namespace {

void RemoveScratch();

const char* ScratchPath() {
  static std::string path = [] {
    const char* dir = getenv("TMPDIR");
    return std::string(dir != nullptr ? dir : "/tmp") + "/tavlen-fuzz-dict-" + std::to_string(getpid());
  }();
  // Registered after path exists, so it runs before path is destroyed.
  static bool removeAtExit = atexit(RemoveScratch) == 0;
  (void)removeAtExit;
  return path.c_str();
}

void RemoveScratch() { unlink(ScratchPath()); }

void WriteScratch(const uint8_t* data, size_t size) {
  int fd = open(ScratchPath(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) abort();
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) abort();
    done += static_cast<size_t>(n);
  }
  close(fd);
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteScratch(data, size);

  // Read back unstripped: joined, the pieces give the input with CR LF as LF
  // (when it holds no NUL byte, which ends a stored piece).
  List<char*> pieces;
  int count = FileManip::LoadFile(ScratchPath(), pieces, false);
  if (count != pieces.count) abort();
  bool hasNul = memchr(data, '\0', size) != nullptr;
  std::string joined;
  for (int i = 0; i < pieces.count; ++i) {
    size_t length = strlen(pieces[i]);
    if ((length == 0 && !hasNul) || length > static_cast<size_t>(FileManip::kMaxPiece)) abort();
    joined += pieces[i];
    free(pieces[i]);
  }
  if (!hasNul) {
    std::string folded;
    for (size_t i = 0; i < size; ++i) {
      if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') continue;
      folded += static_cast<char>(data[i]);
    }
    if (joined != folded) abort();
  }

  // Would the loader accept every entry? It reads whole lines.
  bool acceptable = true;
  FileManip::ForEachPiece(
      ScratchPath(), true,
      [](char* line, size_t, void* context) {
        bool& ok = *static_cast<bool*>(context);
        if (ok && IsLetter(line[0]) && Word::CheckLine(line, nullptr, 0) != Word::kLineOk) ok = false;
      },
      &acceptable, 0);
  if (!acceptable) return 0;

  RhymeDictionary dict(ScratchPath());
  for (int i = 0; i < dict.words.count; ++i) {
    Word* entry = dict.words[i];
    Word* found = dict.GetWord(entry->GetNameText());
    if (found == nullptr || strcasecmp(found->GetNameText(), entry->GetNameText()) != 0) abort();
    if (!dict.DoesRhyme(entry, entry)) abort();
    if (i < 8) {
      List<Word*> rhymes;
      dict.GetRhymes(entry, rhymes);
      char* listing = dict.GetFormattedRhymesListing(rhymes);
      std::string lower = entry->GetNameText();
      for (char& c : lower) c = static_cast<char>((c >= 'A' && c <= 'Z') ? c + 32 : c);
      if (strstr(listing, lower.c_str()) == nullptr) abort();
      free(listing);
      int divisions[RhymeDictionary::kWordDivisions];
      int syllables = 0;
      dict.GetSyllableDivisions(entry->GetNameText(), divisions, syllables);
      // An entry counts as the dictionary says; of equal names the first wins.
      if (syllables != found->GetNumSyllables()) abort();
    }
  }
  return 0;
}

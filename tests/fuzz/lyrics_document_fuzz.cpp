// libFuzzer target: the lyrics document reader. Whatever file is read, the
// texts and notes it gives, written as a document and read again, come back
// the same, but for what the format says: each text and note ends with a
// line end, and a CR just before a line end is part of it. Built and run by
// tools/fuzz.sh.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/LyricsDocument.h"
#include "rhyme/FileManip.h"

namespace {

// The reader takes a path; a file in memory keeps the target fast.
char scratchPath[] = "/dev/shm/tavlen-lyrics-fuzz.XXXXXX";

const char* ScratchPath() {
  static const bool made = [] {
    int fd = mkstemp(scratchPath);
    if (fd < 0) abort();
    close(fd);
    atexit([] { unlink(scratchPath); });
    return true;
  }();
  return made ? scratchPath : nullptr;
}

void Read(const std::string& file, std::string& original, std::string& parody, DocumentNotes& notes) {
  FILE* out = fopen(ScratchPath(), "wb");
  if (out == nullptr || fwrite(file.data(), 1, file.size(), out) != file.size() || fclose(out) != 0) {
    abort();
  }
  List<char*> lines;
  if (FileManip::LoadFile(ScratchPath(), lines, false) < 0) abort();
  LyricsDocument::Distribute(lines, original, parody, &notes);
  for (int i = 0; i < lines.count; i++) free(lines.items[i]);
}

// The text as the second reading must give it back.
std::string AsReadBack(std::string text) {
  if (!text.empty() && text.back() != '\n') text += '\n';
  std::string folded;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    folded += text[i];
  }
  return folded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  // A file with a NUL byte is refused before its lines are distributed.
  if (file.find('\0') != std::string::npos) return 0;
  std::string original, parody;
  DocumentNotes notes;
  Read(file, original, parody, notes);
  std::string originalAgain, parodyAgain;
  DocumentNotes notesAgain;
  Read(LyricsDocument::Format(original, parody, notes), originalAgain, parodyAgain, notesAgain);
  if (originalAgain != AsReadBack(original) || parodyAgain != AsReadBack(parody)) abort();
  if (notesAgain.before != AsReadBack(notes.before) || notesAgain.between != AsReadBack(notes.between) ||
      notesAgain.after != AsReadBack(notes.after)) {
    abort();
  }
  return 0;
}

/*
 * Reads a document in a single pass: FileManip hands each piece to KeepPiece, which copies it and
 * records NUL bytes and opening tags, and Read then judges what was gathered. Files not opened,
 * empty or holding a NUL are turned away before LyricsDocument sorts the pieces, so those outcomes
 * leave both texts and the notes empty.
 */
#include "formats/LyricsFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "formats/LyricsDocument.h"
#include "rhyme/FileManip.h"

namespace {

struct Pieces {
  List<char*> lines;
  bool hasNul = false;
  bool hasTag = false;
  bool atLineStart = true;   // a long line arrives in pieces; only its first can be a tag
  ~Pieces() {
    for (int i = 0; i < lines.count; i++) free(lines.items[i]);
  }
};

void KeepPiece(char* piece, size_t length, void* context) {
  Pieces& pieces = *static_cast<Pieces*>(context);
  // strlen stops at the first NUL, so a 5-byte piece "ab\0cd" measures 2 and is flagged.
  if (strlen(piece) != length) pieces.hasNul = true;
  if (pieces.atLineStart && (strncmp(piece, "<ORIGINAL>", 10) == 0 || strncmp(piece, "<PARODY>", 8) == 0)) {
    pieces.hasTag = true;
  }
  pieces.atLineStart = length > 0 && piece[length - 1] == '\n';
  char* copy = strdup(piece);
  if (copy == nullptr) abort();
  pieces.lines[pieces.lines.count] = copy;
}

std::string OpenFailure(const char* path) {
  struct stat st;
  if (stat(path, &st) != 0) return strerror(errno);
  if (S_ISDIR(st.st_mode)) return "It is a folder.";
  if (!S_ISREG(st.st_mode)) return "It is not a regular file.";
  // If access finds the file readable there is no errno to report, so a general input/output error
  // stands in.
  return strerror(access(path, R_OK) != 0 ? errno : EIO);
}

}  // namespace

LyricsFile::Outcome LyricsFile::Read(const char* path, std::string* reason) {
  original.clear();
  parody.clear();
  notes = DocumentNotes();
  Pieces pieces;
  pieces.lines.increment = 64;
  const int count = FileManip::ForEachPiece(path, false, KeepPiece, &pieces, FileManip::kMaxPiece);
  if (count < 0) {
    *reason = OpenFailure(path);
    return kNotOpened;
  }
  if (count == 0) {
    *reason = "It is empty.";
    return kEmpty;
  }
  if (pieces.hasNul) {
    *reason = "It holds a NUL byte, so it is no lyrics document.";
    return kHoldsNul;
  }
  // Runs before the tag test so that an untagged file still hands its lines over in notes.
  LyricsDocument::Distribute(pieces.lines, original, parody, &notes);
  if (!pieces.hasTag) {
    *reason = "It has no <ORIGINAL> or <PARODY> section, so it is no lyrics document.";
    return kUntagged;
  }
  return kRead;
}

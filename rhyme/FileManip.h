// FileManip: static helpers on NUL-terminated byte strings, and the text-file
// reader that everything else loads files with.
#ifndef TAVLEN_RHYME_FILEMANIP_H
#define TAVLEN_RHYME_FILEMANIP_H

#include <cstddef>

#include "rhyme/List.h"

class FileManip {
public:
  // Longest piece LoadFile stores, line feed included; longer lines arrive
  // as several pieces.
  static const int kMaxPiece = 255;

  // Appends every line of a text file to lines as a malloc'd copy (caller
  // frees them). CR LF reads as LF. A line longer than kMaxPiece characters
  // (line feed included) is stored as several pieces. With stripLineEnd the
  // line feed ending a piece is removed. Returns the list's new count, or -1
  // (list untouched, message on stderr) when the file cannot be opened or is
  // not a regular file (a pipe or a device could block for good).
  static int LoadFile(const char* path, List<char*>& lines, bool stripLineEnd);

  // The same reading for callers that want no copies: calls visit(piece,
  // length, context) for every piece, in order, each at most maxPiece bytes
  // (0: whole lines of any length). The piece is NUL-terminated after length
  // bytes (it may hold NUL bytes of its own), writable, and valid only during
  // the call. Returns the number of pieces, or -1 (message on stderr) as
  // LoadFile.
  static int ForEachPiece(const char* path, bool stripLineEnd,
                          void (*visit)(char* piece, size_t length, void* context), void* context,
                          size_t maxPiece);

  // Appends a copy of every entry name of a directory (. and .. included);
  // returns the new count, or -1 with a message on stderr.
  static int GetDir(const char* path, List<char*>& names);
  // True if path names a directory; one trailing slash is ignored.
  static bool IsDir(const char* path);

  // Copies the inclusive byte range start..end of src into dst and
  // terminates it; end < start swaps them, an end past the string is
  // clamped to its last byte.
  static void SubStr(const char* src, int start, int end, char* dst);
  // Index of the last c in s, or -1.
  static int LastPos(const char* s, char c);
  // Writes the index of every c in s to positions; returns how many.
  static int StrAllChr(const char* s, char c, int* positions);
  // Inserts c before index pos (s needs room for one more byte).
  static void InsertChr(char* s, char c, int pos);
  // Removes leading white space in place (a string of white space alone is
  // left as it is).
  static void Trim(char* s);
  // Control and non-ASCII bytes become spaces, then runs of spaces shrink
  // to one and leading and trailing spaces go.
  static void Squeeze(char* s);
  // Index of the first sub in s, or -1.
  static int StrPos(const char* s, const char* sub);
  // Index of the n-th c in s (counting from 1), or -1.
  static int StrNchr(const char* s, char c, int n);
  // Replaces every from by to; returns the number of replacements.
  static int StrRepChr(char* s, char from, char to);
};

#endif

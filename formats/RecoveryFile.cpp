/*
 * Writes and checks a text that verifies itself: a fixed header, a line of three byte counts and a
 * checksum, then the three strings run together without separators. Parse moves one offset through
 * the same order, and only the counts tell where one string stops and the next begins. It fills a
 * local document and assigns *doc once every check has passed.
 */
#include "formats/RecoveryFile.h"

#include <cstdint>
#include <cstdio>

namespace {

const char kHeader[] = "TAVLEN RECOVERY 1\n";

// A decimal count of at most 12 digits (texts under a terabyte), written as
// Format writes it (no leading zero), ended by `end`; *at moves past the
// ending character.
bool ReadCount(const std::string& text, size_t* at, char end, size_t* value) {
  // A leading 0 must be the whole count: "0 " passes and "06 " is refused.
  if (text.compare(*at, 1, "0") == 0 && *at + 1 < text.size() && text[*at + 1] != end) return false;
  size_t v = 0;
  size_t digits = 0;
  while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9') {
    // The bound also keeps v, and the sum of three counts in Parse, far from overflow in a 64-bit
    // size_t.
    if (++digits > 12) return false;
    v = v * 10 + static_cast<size_t>(text[*at] - '0');
    ++*at;
  }
  if (digits == 0 || *at >= text.size() || text[*at] != end) return false;
  ++*at;
  *value = v;
  return true;
}

}  // namespace

std::string RecoveryFile::Checksum(const std::string& a, const std::string& b,
                                   const std::string& c) {
  uint64_t hash = 14695981039346656037ull;
  for (const std::string* part : {&a, &b, &c}) {
    for (unsigned char byte : *part) {
      hash ^= byte;
      // Unsigned multiplication wraps modulo 2^64, which the hash relies on.
      hash *= 1099511628211ull;
    }
  }
  char hex[17];
  // Zero padding fixes the width at 16 digits, which Parse counts on when it steps over 17 bytes,
  // line end included.
  snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

std::string RecoveryFile::Format(const RecoveredDocument& doc) {
  std::string out = kHeader;
  out += std::to_string(doc.documentPath.size()) + " " + std::to_string(doc.original.size()) +
         " " + std::to_string(doc.parody.size()) + " " +
         Checksum(doc.documentPath, doc.original, doc.parody) + "\n";
  out += doc.documentPath;
  out += doc.original;
  out += doc.parody;
  return out;
}

bool RecoveryFile::Parse(const std::string& text, RecoveredDocument* doc) {
  const std::string header = kHeader;
  if (text.compare(0, header.size(), header) != 0) return false;
  size_t at = header.size();
  size_t pathBytes, originalBytes, parodyBytes;
  if (!ReadCount(text, &at, ' ', &pathBytes) || !ReadCount(text, &at, ' ', &originalBytes) ||
      !ReadCount(text, &at, ' ', &parodyBytes)) {
    return false;
  }
  if (text.size() - at < 17 || text[at + 16] != '\n') return false;
  const std::string checksum = text.substr(at, 16);
  at += 17;
  // Exact equality refuses missing and extra bytes alike: counts 0, 6 and 3 need exactly 9 bytes
  // here.
  if (text.size() - at != pathBytes + originalBytes + parodyBytes) return false;
  RecoveredDocument read;
  read.documentPath = text.substr(at, pathBytes);
  read.original = text.substr(at + pathBytes, originalBytes);
  read.parody = text.substr(at + pathBytes + originalBytes, parodyBytes);
  if (Checksum(read.documentPath, read.original, read.parody) != checksum) return false;
  // A path with a NUL byte could not have been a document's name.
  if (read.documentPath.find('\0') != std::string::npos) return false;
  *doc = read;
  return true;
}

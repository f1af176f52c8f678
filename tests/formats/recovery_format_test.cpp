// The recovery file format: what is written reads back exactly, and every
// damaged file (cut short anywhere, a byte changed anywhere, bytes added, a
// different file altogether) is refused whole, with nothing half-read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/RecoveryFile.h"

namespace {

// A literal with its NUL bytes, all of it but the terminator.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
  // The explicit length matters: built from the pointer alone, the string would end at the first
  // NUL. "a\0b\n" has N = 5 and gives 4 bytes.
  return std::string(literal, N - 1);
}

// Contents that a format relying on separators would confuse: all fields empty, no final line
// feed, CR LF and a NUL, a line feed inside the path, and a parody that looks like a tag.
std::vector<RecoveredDocument> Documents() {
  return {
      {"", "", ""},
      {"/songs/star.lyr", "Twinkle, twinkle\nlittle star\n", "Wrinkle, wrinkle\nlittle bat"},
      {"", "caf\xc3\xa9\r\n", Bytes("a\0b\n")},
      {"/with space/and\nline feed.lyr", std::string(70000, 'x'), "<PARODY>\n"},
  };
}

TEST(RecoveryFileFormat, WhatIsWrittenReadsBackExactly) {
  for (const RecoveredDocument& doc : Documents()) {
    // The text is cut to 20 bytes so a failure does not print the 70000-byte original.
    SCOPED_TRACE(doc.documentPath + " / " + doc.original.substr(0, 20));
    RecoveredDocument read;
    // ASSERT, since the comparisons below mean nothing if Parse refused the file.
    ASSERT_TRUE(RecoveryFile::Parse(RecoveryFile::Format(doc), &read));
    EXPECT_EQ(read.documentPath, doc.documentPath);
    EXPECT_EQ(read.original, doc.original);
    EXPECT_EQ(read.parody, doc.parody);
  }
}

TEST(RecoveryFileFormat, StartsWithItsHeaderAndCounts) {
  const std::string text = RecoveryFile::Format({"/a.lyr", "la\n", "da"});
  // The header line is 18 bytes and "6 3 2 " another 6. The counts are byte lengths in the order
  // path, original, parody.
  EXPECT_EQ(text.substr(0, 24), "TAVLEN RECOVERY 1\n6 3 2 ");
  // After the line feed that ends the counts line, the three contents follow with nothing between
  // them: 1 + 6 + 3 + 2 = 12 bytes.
  EXPECT_EQ(text.substr(text.size() - 12), "\n/a.lyrla\nda");
}

// Every proper prefix, and every single-byte change, of a real file.
TEST(RecoveryFileFormat, EveryCutAndEveryChangedByteIsRefused) {
  const std::string good = RecoveryFile::Format({"/songs/star.lyr", "Twinkle\n", "Wrinkle\n"});
  // Sentinel values: a refused Parse must leave the caller's document as it was.
  const RecoveredDocument untouched{"kept", "kept", "kept"};
  for (size_t n = 0; n < good.size(); n++) {
    SCOPED_TRACE("cut to " + std::to_string(n) + " bytes");
    RecoveredDocument read = untouched;
    EXPECT_FALSE(RecoveryFile::Parse(good.substr(0, n), &read));
    EXPECT_EQ(read.original, "kept");
  }
  for (size_t i = 0; i < good.size(); i++) {
    // No mask is zero, so the byte always differs: 0x01 turns the count 8 into 9, 0x20 turns 'T'
    // into 't', 0x80 leaves ASCII.
    for (unsigned char flip : {0x01, 0x20, 0x80}) {
      std::string bad = good;
      bad[i] = static_cast<char>(bad[i] ^ flip);
      SCOPED_TRACE("byte " + std::to_string(i) + " xor " + std::to_string(flip));
      RecoveredDocument read = untouched;
      EXPECT_FALSE(RecoveryFile::Parse(bad, &read));
      EXPECT_EQ(read.parody, "kept");
    }
  }
}

TEST(RecoveryFileFormat, OtherFilesAreRefused) {
  const std::string good = RecoveryFile::Format({"", "la\n", "da\n"});
  struct Bad {
    const char* name;
    std::string text;
  };
  // The oversized count exceeds 64 bits. The leading-zero case carries a matching checksum, so the
  // spelling "00" alone must get it refused.
  const std::vector<Bad> cases = {
      {"empty", ""},
      {"a lyrics document", "<ORIGINAL>\nla\n</ORIGINAL>\n<PARODY>\nda\n</PARODY>\n"},
      {"bytes added", good + "x"},
      {"twice", good + good},
      {"a newer version", "TAVLEN RECOVERY 2\n0 3 3 0000000000000000\nla\nda\n"},
      {"counts too large", "TAVLEN RECOVERY 1\n0 99999999999999999999 3 0000000000000000\n"},
      {"a negative count", "TAVLEN RECOVERY 1\n0 -3 3 0000000000000000\nla\nda\n"},
      {"a count with a leading zero, checksum right",
       "TAVLEN RECOVERY 1\n00 3 3 ef893892d7036093\nla\nda\n"},
      {"no checksum", "TAVLEN RECOVERY 1\n0 3 3\nla\nda\n"},
      {"NULs", Bytes("TAVLEN RECOVERY 1\n\0\0\0\0\0\0\0\0\0\0\0")},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.name);
    RecoveredDocument read;
    EXPECT_FALSE(RecoveryFile::Parse(c.text, &read));
  }
}

}  // namespace

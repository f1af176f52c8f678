// A recovery file: the two lyrics texts and the document's path, written
// while there are unsaved changes so that a program that dies loses at most
// the last few seconds of typing. The format is ours and checks itself:
//
//   TAVLEN RECOVERY 1
//   <path bytes> <original bytes> <parody bytes> <FNV-1a 64 of the three, hex>
//   <path><original><parody>
//
// for example "TAVLEN RECOVERY 1\n0 6 3 0123456789abcdef\nla la\nla\n" for
// an unnamed document. A file that is cut short, has bytes added or changed,
// or is anything else is refused as a whole: nothing half-read is offered.
#ifndef TAVLEN_FORMATS_RECOVERYFILE_H
#define TAVLEN_FORMATS_RECOVERYFILE_H

#include <string>

struct RecoveredDocument {
  std::string documentPath;  // empty for an unnamed document
  std::string original;
  std::string parody;
};

class RecoveryFile {
public:
  static std::string Format(const RecoveredDocument& doc);
  // False, with *doc untouched, when text is not a whole recovery file.
  static bool Parse(const std::string& text, RecoveredDocument* doc);

private:
  static std::string Checksum(const std::string& a, const std::string& b, const std::string& c);
};

#endif

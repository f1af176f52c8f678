// libFuzzer target: the recovery file reader. Any input is either refused,
// leaving the result untouched, or read into parts that write back to the
// very same bytes. Built and run by tools/fuzz.sh.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/RecoveryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  RecoveredDocument doc{"untouched", "untouched", "untouched"};
  if (!RecoveryFile::Parse(text, &doc)) {
    if (doc.documentPath != "untouched" || doc.original != "untouched") abort();
    return 0;
  }
  if (RecoveryFile::Format(doc) != text) abort();
  return 0;
}

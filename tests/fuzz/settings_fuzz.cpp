// libFuzzer target: the settings reader. Whatever it read, the text it
// writes reads back to the very same settings. Built and run by tools/fuzz.sh.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Settings settings;
  settings.Parse(std::string(reinterpret_cast<const char*>(data), size));
  const std::string written = settings.Format();
  Settings again;
  again.Parse(written);
  if (again.Format() != written) abort();
  return 0;
}

#include "rhyme/FatalError.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<FatalErrorHandler> handler{nullptr};
}  // namespace

void SetFatalErrorHandler(FatalErrorHandler h) { handler = h; }

void ExitOnFatalError() {
  if (FatalErrorHandler h = handler) h();
  exit(-1);
}

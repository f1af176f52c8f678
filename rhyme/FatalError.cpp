/*
 * Writes and flushes the message before the handler runs, so it is out even if the handler ends
 * the process abruptly.
 */
#include "rhyme/FatalError.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
std::atomic<FatalErrorHandler> handler{nullptr};
}  // namespace

void SetFatalErrorHandler(FatalErrorHandler h) { handler = h; }

void ExitOnFatalError(const std::string& message) {
  fprintf(stderr, "%s\n", message.c_str());
  fflush(stderr);
  if (FatalErrorHandler h = handler) h(message);
  exit(-1);
}

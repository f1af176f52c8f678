#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/*_fuzz.cpp) with clang and
# AddressSanitizer/UndefinedBehaviorSanitizer through the fuzz preset, then
# runs each for a bounded time as a CTest test. Usage: bash tools/fuzz.sh
# [SECONDS_PER_TARGET] (default 60, or FUZZ_SECONDS); FUZZ_TARGET=dictionary_fuzz
# runs one target only. Corpora are kept in build-fuzz/tests/fuzz/corpus-<target>;
# a crash leaves its input beside them and makes the script fail.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
SECONDS_PER_TARGET="${1:-${FUZZ_SECONDS:-60}}"

cmake --preset fuzz -DTAVLEN_FUZZ_SECONDS="$SECONDS_PER_TARGET" >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
ctest --preset fuzz ${FUZZ_TARGET:+-R "^${FUZZ_TARGET}\$"}

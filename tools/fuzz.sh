#!/usr/bin/env bash
# Builds the engine's libFuzzer targets (tests/fuzz/*_fuzz.cpp) with clang and
# AddressSanitizer/UndefinedBehaviorSanitizer, then runs each for a bounded
# time. Usage: bash tools/fuzz.sh [SECONDS_PER_TARGET]   (default 60, or
# FUZZ_SECONDS); FUZZ_TARGET=dictionary_fuzz runs one target only. Corpora are kept in build-fuzz/corpus-<target>; a crash
# leaves its input in build-fuzz/ and makes the script fail.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
SECONDS_PER_TARGET="${1:-${FUZZ_SECONDS:-60}}"
OUT="$ROOT/build-fuzz"
CXX="${FUZZ_CXX:-clang++}"
mkdir -p "$OUT"

FLAGS=(-std=c++17 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined -I"$ROOT")
ENGINE=(rhyme/FileLocations.cpp rhyme/FileManip.cpp rhyme/LineStress.cpp rhyme/PhoneLookup.cpp rhyme/Pool.cpp rhyme/RhymeDictionary.cpp
        rhyme/Symbol.cpp rhyme/Word.cpp)
# File formats of the shell that need no toolkit.
FORMATS=(app/RecoveryFile.cpp)

status=0
for src in tests/fuzz/*_fuzz.cpp; do
  name="$(basename "$src" .cpp)"
  if [ -n "${FUZZ_TARGET:-}" ] && [ "$name" != "$FUZZ_TARGET" ]; then continue; fi
  echo "== building $name"
  "$CXX" "${FLAGS[@]}" "$src" "${ENGINE[@]}" "${FORMATS[@]}" -o "$OUT/$name"
  corpus="$OUT/corpus-$name"
  mkdir -p "$corpus"
  # Seeds: a few real-looking entries and lyric lines.
  printf ';;; comment\nTOPAZ  T OW1 P AE2 Z\nAND  AH0 N D\nREAD(1)  R EH1 D\r\nFS  F S\n' > "$corpus/seed-entries"
  printf "Twinkle, twinkle, little star - don't (nation) radio!" > "$corpus/seed-line"
  printf 'TAVLEN RECOVERY 1\n0 3 3 ef893892d7036093\nla\nda\n' > "$corpus/seed-recovery"
  echo "== running $name for ${SECONDS_PER_TARGET}s"
  if ! (cd "$OUT" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "./$name" -max_total_time="$SECONDS_PER_TARGET" -max_len=8192 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 "$corpus"); then
    echo "== $name FAILED (crash input left in $OUT)" >&2
    status=1
  fi
done
exit $status

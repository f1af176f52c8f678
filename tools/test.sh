#!/usr/bin/env bash
# Does all set-up, then runs every test: the plain tests, the GUI tests under
# a private Xvfb, and the engine and file-format tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer. The X server is started
# with -noreset: a server that resets whenever its last client leaves refuses
# the next test that connects during the reset.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
bash tools/setup.sh

status=0
echo "== tests without a display"
ctest --test-dir build -LE gui --output-on-failure -j"$(nproc)" || status=1

echo "== GUI tests under Xvfb"
xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp -noreset" \
  ctest --test-dir build -L gui --output-on-failure || status=1

# Sizes in the GUI tests come from the fonts' own measurements; a second
# font set with other metrics shows any that hold with one set only.
echo "== GUI tests under Xvfb, Liberation fonts only"
FONTCONFIG_FILE="$ROOT/tests/fonts/liberation.conf" \
  xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp -noreset" \
  ctest --test-dir build -L gui --output-on-failure || status=1

echo "== engine and file-format tests under ASan and UBSan"
cmake -S . -B build-asan -DTAVLEN_SANITIZE=ON -DTAVLEN_BENCH=OFF \
  -DTAVLEN_WERROR="$([ "${CI:-}" = "true" ] && echo ON || echo OFF)" >/dev/null
cmake --build build-asan -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp -noreset" \
  ctest --test-dir build-asan -L sanitize --output-on-failure -j"$(nproc)" || status=1

exit $status

#!/usr/bin/env bash
# Does all set-up, then runs every test: the plain tests, the GUI tests, and
# the engine and file-format tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer. Tests that need a display get a private Xvfb
# that CTest starts once per run (tests/xserver.sh).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
bash tools/setup.sh

status=0
echo "== tests without a display"
ctest --preset default -j"$(nproc)" || status=1

echo "== GUI tests"
ctest --preset gui || status=1

# Sizes in the GUI tests come from the fonts' own measurements; a second
# font set with other metrics shows any that hold with one set only.
echo "== GUI tests, Liberation fonts only"
FONTCONFIG_FILE="$ROOT/tests/fonts/liberation.conf" ctest --preset gui || status=1

# Each benchmark program once, briefly: one that fails its own checks fails
# here, not only when somebody measures.
echo "== every benchmark once, briefly"
ctest --preset bench || status=1

echo "== engine and file-format tests under ASan and UBSan"
cmake --preset asan -DTAVLEN_WERROR="$([ "${CI:-}" = "true" ] && echo ON || echo OFF)" >/dev/null
cmake --build --preset asan -j"$(nproc)"
ctest --preset asan -j"$(nproc)" || status=1

exit $status

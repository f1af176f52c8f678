#!/bin/bash
# View > Stress in the real program: saved on by an earlier session, the
# start-up document shows its marks once the dictionary arrives (stressed
# syllables in bold ink, a red background where the parody clashes), the
# button shows pressed; a click turns both off and saves it, another brings
# them back.
# Arguments: the build folder (with tavlen) and the repository root.
BUILD=$(cd "$1" && pwd)
REPO=$(cd "$2" && pwd)
source "$REPO/tests/app/e2e_lib.sh"
source "$REPO/tests/app/view_toggles_lib.sh"

e2e_prepare

# The parody's "tonight" (- +) against the original's "twinkle" (+ -): both
# fixed by the dictionary, so clashes.
printf '%s\n' '<ORIGINAL>' 'twinkle twinkle little star' 'how I wonder what you are' \
  '</ORIGINAL>' '<PARODY>' 'tonight tonight in my car' 'how I wonder where you are' \
  '</PARODY>' >"$E2E_RUN/song.lyr"
CLASH='#FF6A6A'

vt_start stress=on
# The marks follow the dictionary's arrival; give them a moment.
for _ in $(seq 25); do
  vt_shot stress-on-at-start
  [ "$(vt_colour stress-on-at-start "$PARODY_TEXT" "$CLASH")" -gt 0 ] && break
  sleep 0.2
done
vt_expect_look stress-on-at-start stress on
[ "$(vt_colour stress-on-at-start "$PARODY_TEXT" "$CLASH")" -gt 0 ] \
  || fail "no clash background in the start-up document"
ORIGINAL_INK_ON=$(vt_dark stress-on-at-start "$ORIGINAL_TEXT")
PARODY_INK_ON=$(vt_dark stress-on-at-start "$PARODY_TEXT")

vt_press stress
vt_shot stress-off
vt_expect_look stress-off stress off
vt_expect_setting stress=off
[ "$(vt_colour stress-off "$PARODY_TEXT" "$CLASH")" = 0 ] || fail "the clash background stays with Stress off"
ORIGINAL_INK_OFF=$(vt_dark stress-off "$ORIGINAL_TEXT")
PARODY_INK_OFF=$(vt_dark stress-off "$PARODY_TEXT")
echo "dark pixels in the original / parody: $ORIGINAL_INK_ON / $PARODY_INK_ON with Stress," \
  "$ORIGINAL_INK_OFF / $PARODY_INK_OFF without"
# Bold strokes are wider: each stressed syllable has more ink than plain.
[ "$ORIGINAL_INK_ON" -gt $((ORIGINAL_INK_OFF * 11 / 10)) ] \
  || fail "no bold ink in the original with Stress on ($ORIGINAL_INK_ON against $ORIGINAL_INK_OFF off)"
[ "$PARODY_INK_ON" -gt $((PARODY_INK_OFF * 11 / 10)) ] \
  || fail "no bold ink in the parody with Stress on ($PARODY_INK_ON against $PARODY_INK_OFF off)"

vt_press stress
vt_shot stress-on-again
vt_expect_look stress-on-again stress on
vt_expect_setting stress=on
[ "$(vt_colour stress-on-again "$PARODY_TEXT" "$CLASH")" -gt 0 ] || fail "no clash background after Stress on again"
[ "$(vt_dark stress-on-again "$ORIGINAL_TEXT")" = "$ORIGINAL_INK_ON" ] \
  || fail "the original's marks differ from those at start-up"
[ "$(vt_dark stress-on-again "$PARODY_TEXT")" = "$PARODY_INK_ON" ] \
  || fail "the parody's marks differ from those at start-up"
vt_exit
echo PASS

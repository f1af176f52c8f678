#!/bin/bash
# View > Sync Scrolling in the real program: off at every start (the setting
# is not saved), so the lyrics scroll apart and the button stands raised; a
# click presses it, prints its trace line, and the two lyrics then scroll
# together from either side; another click parts them again.
# Arguments: the build folder (with tavlen) and the repository root.
BUILD=$(cd "$1" && pwd)
REPO=$(cd "$2" && pwd)
source "$REPO/tests/app/e2e_lib.sh"
source "$REPO/tests/app/view_toggles_lib.sh"

e2e_prepare

# The same 200 numbered lines in both texts: two panes at the same top line
# draw the same pixels (no marks: the earlier session had the views off).
{
  echo '<ORIGINAL>'
  for i in $(seq 200); do echo "line $i of the song"; done
  echo '</ORIGINAL>'
  echo '<PARODY>'
  for i in $(seq 200); do echo "line $i of the song"; done
  echo '</PARODY>'
} >"$E2E_RUN/song.lyr"

# Whether the two lyrics panes of screenshot $1 show the same lines.
panes_level() {
  convert "$E2E_SHOTS/$1.png" -crop "$(vt_geometry "$ORIGINAL_TEXT")" +repage "$E2E_TMP/original.png"
  convert "$E2E_SHOTS/$1.png" -crop "$(vt_geometry "$PARODY_TEXT")" +repage "$E2E_TMP/parody.png"
  [ "$(compare -metric AE "$E2E_TMP/original.png" "$E2E_TMP/parody.png" null: 2>&1)" = 0 ]
}

# Five notches of the mouse wheel over the pane at $1 ($ORIGINAL or $PARODY).
scroll_down() {
  xdotool mousemove --window "$WIN" $1
  sleep 0.2
  xdotool click --repeat 5 --delay 80 5
  sleep 0.3
  vt_rest_pointer
}

vt_start stress=off rhyme-scheme=off common-words-first=off near-rhymes=off
vt_shot sync-off-at-start
vt_expect_look sync-off-at-start sync off
panes_level sync-off-at-start || fail "the panes differ before any scrolling"
scroll_down "$PARODY"
vt_shot sync-off-scrolled
panes_level sync-off-scrolled && fail "the original scrolled along with Sync Scrolling off"

vt_press sync
grep -qx 'SyncScrolling() called with syncScrollingOn set to 0' "$E2E_TMP/stdout" \
  || fail "no trace line for the press: $(cat "$E2E_TMP/stdout")"
scroll_down "$PARODY"
vt_shot sync-on-parody-scrolled
vt_expect_look sync-on-parody-scrolled sync on
panes_level sync-on-parody-scrolled || fail "the original did not follow the parody"
scroll_down "$ORIGINAL"
vt_shot sync-on-original-scrolled
panes_level sync-on-original-scrolled || fail "the parody did not follow the original"

vt_press sync
grep -qx 'SyncScrolling() called with syncScrollingOn set to 1' "$E2E_TMP/stdout" \
  || fail "no trace line for the second press: $(cat "$E2E_TMP/stdout")"
scroll_down "$PARODY"
vt_shot sync-off-again
vt_expect_look sync-off-again sync off
panes_level sync-off-again && fail "the original still follows with Sync Scrolling off"
vt_exit
echo PASS

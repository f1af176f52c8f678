#!/bin/bash
# View > Near Rhymes in the real program: saved on by an earlier session, a
# rhyme pane lists the near-rhyme sections after the perfect rhymes and the
# button shows pressed; a click leaves the perfect rhymes alone and saves it,
# another brings the sections back.
# Arguments: the build folder (with tavlen) and the repository root.
BUILD=$(cd "$1" && pwd)
REPO=$(cd "$2" && pwd)
source "$REPO/tests/app/e2e_lib.sh"
source "$REPO/tests/app/view_toggles_lib.sh"

e2e_prepare

# "orange" has no perfect rhyme but itself, and near rhymes in three
# sections, each a heading and at least a line of words.
printf '%s\n' '<ORIGINAL>' 'orange' '</ORIGINAL>' '<PARODY>' 'door hinge' '</PARODY>' >"$E2E_RUN/song.lyr"

vt_start near-rhymes=on
vt_rhymes_of_first_original_line
vt_shot near-on
vt_expect_look near-on near on
ROWS_ON=$(vt_inked_rows near-on "$TOP_PANE")

vt_press near
vt_shot near-off
vt_expect_look near-off near off
vt_expect_setting near-rhymes=off
ROWS_OFF=$(vt_inked_rows near-off "$TOP_PANE")
echo "pixel rows with text in the pane: $ROWS_ON with Near Rhymes, $ROWS_OFF without"
[ "$ROWS_OFF" -gt 0 ] || fail "the perfect rhymes are gone with Near Rhymes off"
# Two lines off ("2 syllables:", "orange"); at least six more on.
[ "$ROWS_ON" -gt $((ROWS_OFF * 3)) ] || fail "no near-rhyme sections ($ROWS_ON rows against $ROWS_OFF off)"

vt_press near
vt_shot near-on-again
vt_expect_look near-on-again near on
vt_expect_setting near-rhymes=on
[ "$(vt_inked_rows near-on-again "$TOP_PANE")" = "$ROWS_ON" ] || fail "the sections differ from the first listing"
vt_exit
echo PASS

#!/bin/bash
# View > Rhyme Scheme in the real program: saved on by an earlier session,
# the start-up document's column shows its letters once the dictionary
# arrives and the button shows pressed; a click takes the letters away and
# saves it, another brings the same letters back.
# Arguments: the build folder (with tavlen) and the repository root.
BUILD=$(cd "$1" && pwd)
REPO=$(cd "$2" && pwd)
source "$REPO/tests/app/e2e_lib.sh"
source "$REPO/tests/app/view_toggles_lib.sh"

e2e_prepare

# One stanza rhyming A B A B in both texts: eight letters in the column.
printf '%s\n' '<ORIGINAL>' 'upon the hill' 'beneath the sky' 'dark and still' 'came by' \
  '</ORIGINAL>' '<PARODY>' 'a windmill' 'a butterfly' 'quite still' 'goodbye' '</PARODY>' \
  >"$E2E_RUN/song.lyr"

vt_start rhyme-scheme=on
vt_shot scheme-on-at-start
vt_expect_look scheme-on-at-start scheme on
INK_ON=$(vt_dark scheme-on-at-start "$PARODY_GROUP")

vt_press scheme
vt_shot scheme-off
vt_expect_look scheme-off scheme off
vt_expect_setting rhyme-scheme=off
INK_OFF=$(vt_dark scheme-off "$PARODY_GROUP")
# The counts and the parody's text are the same ink either way (the text only
# moves right for the wider column); the letters are the difference. A
# capital letter takes well over 10 dark pixels in any font at this size.
echo "dark pixels in the parody group: $INK_ON with the letters, $INK_OFF without"
[ "$INK_ON" -gt $((INK_OFF + 8 * 10)) ] || fail "no letters in the column at start-up ($INK_ON against $INK_OFF off)"

vt_press scheme
vt_shot scheme-on-again
vt_expect_look scheme-on-again scheme on
vt_expect_setting rhyme-scheme=on
[ "$(vt_dark scheme-on-again "$PARODY_GROUP")" = "$INK_ON" ] || fail "the letters differ from those at start-up"
vt_exit
echo PASS

#!/bin/bash
# The Rhyme Scheme toggle in the real program with real X input: off at the
# first start, on with a press, a parody label red where the parody breaks the
# original's rhyme and black again once the line is retyped to rhyme, and on
# again at the next start from the settings file.
# Arguments: the build folder (with tavlen) and the repository root.
BUILD=$(cd "$1" && pwd)
REPO=$(cd "$2" && pwd)
source "$REPO/tests/app/e2e_lib.sh"

e2e_prepare

# Lines 2 and 4 of the original rhyme; the parody's line 4 does not. Each
# parody line has no more syllables than its original line, so the only red
# in the column can be a rhyme label.
printf '%s\n' '<ORIGINAL>' 'upon the hill' 'beneath the sky' 'dark and still' 'came by' \
  '</ORIGINAL>' '<PARODY>' 'a windmill' 'a butterfly' 'quite still' 'the tree' '</PARODY>' \
  >"$E2E_RUN/song.lyr"

# Pure red pixels in the column's top rows of a window screenshot.
red_in_column() {
  convert "$E2E_SHOTS/$1.png" -crop "160x120+$COLUMN_LEFT+$COLUMN_TOP" +repage txt:- \
    | grep -c -i '#FF0000'
}

e2e_start_app song.lyr
WIN=$(e2e_window 'song\.lyr')
sleep 0.3
e2e_shot scheme-off-at-first-start "$WIN"
[ "$(red_in_column scheme-off-at-first-start)" = 0 ] || fail "red in the column before Rhyme Scheme is on"

e2e_click "$WIN" $VIEW_TAB
e2e_click "$WIN" $RHYME_SCHEME
sleep 0.3
e2e_shot scheme-on-broken "$WIN"
[ "$(red_in_column scheme-on-broken)" -gt 20 ] || fail "no red label for the broken rhyme"
grep -qx 'rhyme-scheme=on' "$E2E_APP/config/settings.conf" || fail "the toggle was not written to settings.conf"

# Parody line 4: "the tree" becomes "the sky", which rhymes with butterfly.
e2e_click "$WIN" $PARODY
xdotool key ctrl+End Up End BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 40 "sky"
sleep 0.3
e2e_shot scheme-on-kept "$WIN"
[ "$(red_in_column scheme-on-kept)" = 0 ] || fail "a red label is left after the rhyme was mended"

# Save and Exit; the next start shows the labels at once, none red now.
e2e_click "$WIN" $FILE_TAB
e2e_click "$WIN" $SAVE
e2e_click "$WIN" $EXIT
e2e_expect_exit 0
grep -qx 'the sky' "$E2E_RUN/song.lyr" || fail "the mended line was not saved"
# Break the rhyme again in the file, for the next start to show in red.
sed -i 's/^the sky$/the tree/' "$E2E_RUN/song.lyr"

e2e_start_app song.lyr
WIN=$(e2e_window 'song\.lyr')
sleep 0.3
e2e_shot scheme-on-at-next-start "$WIN"
[ "$(red_in_column scheme-on-at-next-start)" -gt 20 ] || fail "Rhyme Scheme was not on at the next start"
e2e_click "$WIN" $EXIT
e2e_expect_exit 0
echo PASS

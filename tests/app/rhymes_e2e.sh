#!/bin/bash
# The writer's journey with the real program, dictionary and X input: open a
# song from the command line, type a parody line, double-click a word, get its
# rhymes, pick one, replace, save, and exit.
# Arguments: the build folder (with tavlen) and the repository root.
BUILD=$(cd "$1" && pwd)
REPO=$(cd "$2" && pwd)
source "$REPO/tests/app/e2e_lib.sh"

e2e_prepare
e2e_need_display

printf '<ORIGINAL>\nthe cat sat on the mat\n</ORIGINAL>\n<PARODY>\n</PARODY>\n' >"$E2E_RUN/song.tav"
e2e_start_app song.tav
WIN=$(e2e_window 'song\.tav')
[ "$(xdotool getwindowname "$WIN")" = "song.tav" ] || fail "title is '$(xdotool getwindowname "$WIN")'"

# The parody editor starts at x 450, its first line at y 127.
e2e_click "$WIN" 600 300
xdotool type --delay 30 "dog days are here"
xdotool key --delay 30 Return
sleep 0.3

# "dog" is the first word of the parody: double-click it, then Get Rhymes
# above the top pane.
e2e_click "$WIN" 462 134 2
e2e_click "$WIN" 930 112
e2e_shot rhymes-listed "$WIN"

# The first word of the listing's second line is a one-syllable rhyme:
# double-click it in the pane and press Replace.
e2e_click "$WIN" 812 152 2
e2e_click "$WIN" 1081 112
e2e_shot rhymes-replaced "$WIN"

# Save (a named document saves without asking), then Exit.
e2e_click "$WIN" 385 63
e2e_click "$WIN" 636 63
e2e_expect_exit 0

SAVED="$E2E_RUN/song.tav"
sed -n '1,3p' "$SAVED" | diff - <(printf '<ORIGINAL>\nthe cat sat on the mat\n</ORIGINAL>\n') \
  || fail "the original lyrics changed"
LINE=$(sed -n '5p' "$SAVED")
RHYME=${LINE%% days are here}
[ "$RHYME" != "$LINE" ] || fail "parody line is '$LINE'"
[ "$RHYME" != "dog" ] || fail "the word was not replaced"
[ "$RHYME" = "$(echo "$RHYME" | tr 'A-Z' 'a-z')" ] || fail "rhyme '$RHYME' is not lower case"
UPPER=$(echo "$RHYME" | tr 'a-z' 'A-Z')
grep -qE "^$UPPER  (.* )?AO1 G$" "$REPO/data/cmudict.0.7a" \
  || fail "'$RHYME' does not rhyme with dog"
[ "$(sed -n '6p' "$SAVED")" = "</PARODY>" ] || fail "saved document: $(cat "$SAVED")"
grep -qx "song.tav" "$E2E_APP/config/config.dat" || fail "exit did not record the recent file"
echo "PASS: dog -> $RHYME"

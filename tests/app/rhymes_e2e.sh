#!/bin/bash
# The writer's journey with the real program, dictionary and X input: open a
# song from the command line, type a parody line, double-click a word, get its
# rhymes, pick one, replace, save, and exit.
# Arguments: the build folder (with tavlen) and the repository root.
BUILD=$(cd "$1" && pwd)
REPO=$(cd "$2" && pwd)
source "$REPO/tests/app/e2e_lib.sh"

e2e_prepare

printf '<ORIGINAL>\nthe cat sat on the mat\n</ORIGINAL>\n<PARODY>\n</PARODY>\n' >"$E2E_RUN/song.tav"
e2e_start_app song.tav
WIN=$(e2e_window 'song\.tav')
[ "$(xdotool getwindowname "$WIN")" = "song.tav" ] || fail "title is '$(xdotool getwindowname "$WIN")'"

e2e_click "$WIN" $PARODY
e2e_type "dog days are here"
xdotool key Return
sleep 0.3

# "dog" is the first word of the parody; the listing's first rhyme is a
# one-syllable one.
e2e_rhyme_first_parody_word

# Save (a named document saves without asking), then Exit.
e2e_click "$WIN" $SAVE
e2e_click "$WIN" $EXIT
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

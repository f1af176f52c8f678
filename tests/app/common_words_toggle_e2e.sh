#!/bin/bash
# View > Common Words First in the real program: saved on by an earlier
# session, a rhyme pane lists the unfamiliar words in grey and the button
# shows pressed; a click lists every word in black again and saves it,
# another brings the grey back.
# Arguments: the build folder (with tavlen) and the repository root.
BUILD=$(cd "$1" && pwd)
REPO=$(cd "$2" && pwd)
source "$REPO/tests/app/e2e_lib.sh"
source "$REPO/tests/app/view_toggles_lib.sh"

e2e_prepare

# "time" has unfamiliar rhymes near the start of each syllable group's line,
# where the pane shows them.
printf '%s\n' '<ORIGINAL>' 'time' '</ORIGINAL>' '<PARODY>' 'rhyme' '</PARODY>' >"$E2E_RUN/song.lyr"
# The toolkit's inactive colour, which the pane gives unfamiliar words: the
# core of a grey glyph has it exactly; black glyphs' edges have it rarely.
GREY='#555555'

vt_start common-words-first=on
vt_rhymes_of_first_original_line
vt_shot common-on
vt_expect_look common-on common on
GREY_ON=$(vt_colour common-on "$TOP_PANE" "$GREY")

vt_press common
vt_shot common-off
vt_expect_look common-off common off
vt_expect_setting common-words-first=off
GREY_OFF=$(vt_colour common-off "$TOP_PANE" "$GREY")
echo "grey pixels in the pane: $GREY_ON with Common Words First, $GREY_OFF without"
[ "$GREY_ON" -gt $((GREY_OFF * 3 + 50)) ] || fail "no grey words with Common Words First ($GREY_ON against $GREY_OFF off)"

vt_press common
vt_shot common-on-again
vt_expect_look common-on-again common on
vt_expect_setting common-words-first=on
[ "$(vt_colour common-on-again "$TOP_PANE" "$GREY")" = "$GREY_ON" ] || fail "the grey words differ from the first listing"
vt_exit
echo PASS

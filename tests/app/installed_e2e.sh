#!/bin/bash
# The program as a user installs it: cmake --install into a scratch prefix,
# started from another working folder (no data/ there) with scratch XDG and
# home folders. The installed copy must find its dictionary and help page
# under PREFIX/share, give a double-clicked word's rhymes, and write its
# configuration under XDG_CONFIG_HOME at Exit and its recovery file under
# XDG_STATE_HOME while there are unsaved changes, never beside itself. The
# desktop entry and the AppStream metadata must pass their validators.
# Arguments: the build folder and the repository root.
BUILD=$(cd "$1" && pwd)
REPO=$(cd "$2" && pwd)
source "$REPO/tests/app/e2e_lib.sh"

e2e_need desktop-file-validate appstreamcli
PREFIX="$E2E_TMP/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >"$E2E_TMP/install.log" 2>&1 \
  || fail "cmake --install: $(cat "$E2E_TMP/install.log")"
for file in bin/tavlen bin/tavlen-dict lib/tavlen/tavlen-print.so share/tavlen/cmudict.0.7a share/tavlen/doc/TAVLEN_help.htm \
            share/applications/org.tavlen.Tavlen.desktop share/metainfo/org.tavlen.Tavlen.metainfo.xml \
            share/mime/packages/org.tavlen.Tavlen.xml share/icons/hicolor/48x48/apps/org.tavlen.Tavlen.png \
            share/icons/hicolor/256x256/apps/org.tavlen.Tavlen.png \
            share/icons/hicolor/scalable/apps/org.tavlen.Tavlen.svg share/doc/tavlen/copyright; do
  [ -f "$PREFIX/$file" ] || fail "not installed: $file"
done
# The word frequencies travel with the dictionary once set-up has fetched them.
if [ -f "$REPO/data/word-frequencies.tsv" ]; then
  for file in share/tavlen/word-frequencies.tsv share/tavlen/word-frequencies.LICENSE; do
    [ -f "$PREFIX/$file" ] || fail "not installed: $file"
  done
fi
desktop-file-validate "$PREFIX/share/applications/org.tavlen.Tavlen.desktop" \
  || fail "desktop-file-validate"
appstreamcli validate --no-net "$PREFIX/share/metainfo/org.tavlen.Tavlen.metainfo.xml" \
  || fail "appstreamcli validate"
grep -q "Carnegie Mellon University. All rights reserved" "$PREFIX/share/doc/tavlen/copyright" \
  || fail "the copyright file lacks the dictionary's terms"

# A folder with nothing of ours (E2E_RUN), and the user's folders in the
# scratch area.
export XDG_CONFIG_HOME="$E2E_TMP/xdg-config" XDG_STATE_HOME="$E2E_TMP/xdg-state"
printf '<ORIGINAL>\nthe cat sat on the mat\n</ORIGINAL>\n<PARODY>\n</PARODY>\n' >"$E2E_RUN/song.lyr"

(cd "$E2E_RUN" && exec "$PREFIX/bin/tavlen" song.lyr >"$E2E_TMP/stdout" 2>"$E2E_TMP/stderr") &
APP_PID=$!
WIN=$(e2e_window 'song\.lyr')

# Type a parody line and put a rhyme in place of its first word.
e2e_click "$WIN" $PARODY
e2e_type "dog days are here"
e2e_rhyme_first_parody_word

# Save, then Exit.
e2e_click "$WIN" $SAVE
e2e_click "$WIN" $EXIT
e2e_expect_exit 0

LINE=$(sed -n '5p' "$E2E_RUN/song.lyr")
RHYME=${LINE%% days are here}
[ "$RHYME" != "$LINE" ] || fail "parody line is '$LINE'"
[ "$RHYME" != "dog" ] || fail "no rhyme was listed to replace the word with"
UPPER=$(echo "$RHYME" | tr 'a-z' 'A-Z')
grep -qE "^$UPPER  (.* )?AO1 G$" "$PREFIX/share/tavlen/cmudict.0.7a" \
  || fail "'$RHYME' does not rhyme with dog"
CONFIG="$XDG_CONFIG_HOME/tavlen/config.dat"
[ -f "$CONFIG" ] || fail "no configuration at $CONFIG"
grep -qx "song.lyr" "$CONFIG" || fail "the configuration lacks the document: $(cat "$CONFIG")"
[ ! -e "$PREFIX/bin/config" ] || fail "the installed program wrote beside itself"
# A recovery file of the unsaved typing goes to the state folder (when the
# autosave came before Save), and Save takes it away again.
LEFT=$(ls -A "$XDG_STATE_HOME/tavlen" 2>/dev/null)
[ -z "$LEFT" ] || fail "left in the state folder: $LEFT"
# The toolkit and fontconfig keep their own files in the home folder; none
# of ours belongs there when the XDG variables point elsewhere.
OURS=$(find "$HOME" -iname '*tavlen*' -o -name config.dat -o -name settings.conf)
[ -z "$OURS" ] || fail "written to the home folder: $OURS"
! grep -q "for reading" "$E2E_TMP/stderr" || fail "stderr: $(cat "$E2E_TMP/stderr")"
echo "PASS: installed copy, dog -> $RHYME, configuration in $CONFIG"

#!/bin/bash
# Undo, redo and recovery with the real program and real X input: typing in
# both panes, Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y; then the program is killed
# with SIGKILL once the autosave interval has passed, started again, offers
# the recovery (also after the document was touched since: Cancel keeps the
# file), and Return (Recover) brings both texts back. Exit then asks
# to save the recovered document, Return saves it, and no recovery file is
# left behind. Last, SIGTERM and SIGHUP right after typing leave a recovery
# file with the typing.
# Arguments: the build folder (with tavlen) and the repository root.
BUILD=$(cd "$1" && pwd)
REPO=$(cd "$2" && pwd)
source "$REPO/tests/app/e2e_lib.sh"

e2e_prepare xclip
# A portable copy: recovery files go to config/ beside the program.
STATE="$E2E_APP/config"
DOC="$E2E_RUN/song.lyr"
printf '<ORIGINAL>\nTwinkle twinkle\n</ORIGINAL>\n<PARODY>\nWrinkle wrinkle\n</PARODY>\n' >"$DOC"
DOC_BEFORE=$(cat "$DOC")
# The autosave interval (kAutosaveSeconds) and a margin for a busy machine.
AUTOSAVE_WAIT=5

recovery_files() {
  ls "$STATE" | grep '^recovery-' | tr '\n' ' '
}

# ---- First run: type, undo and redo, then die ---------------------------------
e2e_start_app song.lyr
WIN=$(e2e_window 'song\.lyr')
sleep 0.5
e2e_click "$WIN" $PARODY
e2e_type "little bat"
xdotool key ctrl+z
sleep 0.3
[ "$(e2e_editor_text "$PARODY")" = "Wrinkle wrinkle
little " ] || fail "Ctrl+Z did not take back the last word"
xdotool key ctrl+shift+z
sleep 0.3
[ "$(e2e_editor_text "$PARODY")" = "Wrinkle wrinkle
little bat" ] || fail "Ctrl+Shift+Z did not put the word back"
xdotool key ctrl+z
sleep 0.2
xdotool key ctrl+y
sleep 0.3
PARODY_TEXT=$(e2e_editor_text "$PARODY")
[ "$PARODY_TEXT" = "Wrinkle wrinkle
little bat" ] || fail "Ctrl+Y did not put the word back: '$PARODY_TEXT'"
e2e_click "$WIN" $ORIGINAL
e2e_type "little star"
ORIGINAL_TEXT="Twinkle twinkle
little star"
sleep "$AUTOSAVE_WAIT"
[ -n "$(ls "$STATE" | grep '^recovery-.*\.dat$')" ] || fail "no recovery file after the autosave interval"
kill -KILL "$APP_PID"
wait "$APP_PID" 2>/dev/null
APP_PID=""
[ "$(cat "$DOC")" = "$DOC_BEFORE" ] || fail "the document itself was written"

# ---- A start after the document changed on disk: still offered ------------------
# A sync tool or a backup touches the file; that is no reason to throw the
# typing away. Cancel (Escape) keeps the recovery file for the next start.
touch -d '+1 minute' "$DOC"
e2e_start_app song.lyr
WIN=$(e2e_window 'song\.lyr')
sleep 1
[ -n "$(ls "$STATE" | grep '^recovery-.*\.dat$')" ] || fail "the recovery file was removed without asking"
xdotool key Escape
sleep 0.5
[ "$(e2e_editor_text "$PARODY")" = "Wrinkle wrinkle" ] || fail "Cancel changed the document"
e2e_click "$WIN" $EXIT
e2e_expect_exit 0
[ -n "$(ls "$STATE" | grep '^recovery-.*\.dat$')" ] || fail "Cancel did not keep the recovery file"

# ---- Second run: the offer, Recover ---------------------------------------------
e2e_start_app song.lyr
WIN=$(e2e_window 'song\.lyr')
sleep 1
# The question is modal: Return reaches it, and Recover is its default.
xdotool key Return
sleep 0.5
[ "$(e2e_editor_text "$ORIGINAL")" = "$ORIGINAL_TEXT" ] || fail "original not recovered"
[ "$(e2e_editor_text "$PARODY")" = "$PARODY_TEXT" ] || fail "parody not recovered"
[ "$(ls "$STATE" | grep -c '^recovery-.*\.dat$')" = 1 ] \
  || fail "expected only this run's recovery file: $(recovery_files)"

# Exit asks about the unsaved (recovered) changes; Return saves them.
e2e_click "$WIN" $EXIT
sleep 0.5
xdotool key Return
e2e_expect_exit 0
printf -v EXPECTED '<ORIGINAL>\n%s\n</ORIGINAL>\n<PARODY>\n%s\n</PARODY>' "$ORIGINAL_TEXT" "$PARODY_TEXT"
[ "$(cat "$DOC")" = "$EXPECTED" ] || fail "saved document holds: $(cat "$DOC")"
[ -z "$(recovery_files)" ] || fail "recovery files left after Save and Exit: $(recovery_files)"

# ---- SIGTERM and SIGHUP write the recovery file before the program ends -------
for SIG in TERM HUP; do
  e2e_start_app song.lyr
  WIN=$(e2e_window 'song\.lyr')
  sleep 0.5
  e2e_click "$WIN" $PARODY
  e2e_type "sig$SIG"
  kill -"$SIG" "$APP_PID"
  e2e_expect_exit $((128 + $(kill -l "$SIG")))
  FILE=$(ls "$STATE" | grep '^recovery-.*\.dat$')
  [ -n "$FILE" ] || fail "no recovery file after SIG$SIG"
  grep -q "^sig$SIG$" "$STATE/$FILE" || fail "SIG$SIG: recovery file lacks the typing"
  rm -f "$STATE"/recovery-*
done
echo PASS

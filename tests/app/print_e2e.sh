#!/bin/bash
# Printing in the real program: started with a document on the command line
# and Stress saved on by an earlier session, the user adds a line (unsaved),
# presses Ctrl+P, types a title, and with no print server the dialog offers
# Save as PDF: Return, a file name in the chooser, Return. The PDF holds the
# title and the editors' lines as they are now, stressed syllables in bold.
# With the private CUPS scheduler of tests/cups.sh running, the program is
# started again against it: Return prints to its default printer and the job
# arrives in cups-pdf's folder; then Save as PDF is chosen from the
# destinations with the keys alone.
# Arguments: the build folder (with tavlen) and the repository root.
BUILD=$(cd "$1" && pwd)
REPO=$(cd "$2" && pwd)
source "$REPO/tests/app/e2e_lib.sh"

e2e_prepare xclip pdftotext pdffonts
# The print module goes beside the program's copy, as it is built.
cp "$BUILD/tavlen-print.so" "$E2E_APP/" || fail "no print module at $BUILD/tavlen-print.so"
CUPS_DIR="$BUILD/tests/sheet/cups"
printf '%s\n' '<ORIGINAL>' 'Twinkle, twinkle, little star' 'How I wonder what you are' \
  '</ORIGINAL>' '<PARODY>' 'Sparkle, sparkle, shining car' 'How I wonder where you are' \
  '</PARODY>' >"$E2E_RUN/song.lyr"
ADDED='Up above the road so far'

# Adds a line at the end of the parody with real keys (never saved).
add_parody_line() {
  e2e_click "$WIN" $PARODY
  xdotool key ctrl+End
  e2e_type "$ADDED"
  e2e_shot "$1" "$WIN"
}

# The print dialog, opened with Ctrl+P from the main window.
open_dialog() {
  xdotool windowfocus "$WIN"
  sleep 0.2
  xdotool key ctrl+p
  DIALOG=$(e2e_window Print)
  sleep 0.5   # the printers' answer
}

# Names the file in the chooser and confirms: the path is pasted whole (typed
# slashes make the toolkit's own chooser change folders while we type).
name_pdf() {
  local chooser
  chooser=$(e2e_window 'Save the sheet as PDF\?')
  sleep 1
  xdotool key Home shift+End Delete
  # xclip stays to serve the clipboard: not with the test's output open.
  printf %s "$1" | xclip -selection clipboard >/dev/null 2>&1
  sleep 0.3
  xdotool key ctrl+v
  sleep 0.5
  xdotool key Return
}

wait_for_file() {
  for _ in $(seq 100); do
    [ -s "$1" ] && pdfinfo "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "no PDF at $1"
}

dialog_gone() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Print$' >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the print dialog is still open"
}

# The PDF's text holds each argument, in this order.
expect_in_order() {
  local pdf=$1 text rest
  shift
  text=$(pdftotext -enc UTF-8 "$pdf" -)
  rest=$text
  for line in "$@"; do
    case "$rest" in
      *"$line"*) rest=${rest#*"$line"} ;;
      *) fail "'$line' missing or out of order in $pdf: $text" ;;
    esac
  done
}

# ---- No print server: Save as PDF ---------------------------------------------
printf 'stress=on\n' >"$E2E_APP/config/settings.conf"
export CUPS_SERVER="$E2E_TMP/no-cupsd-here.sock"
e2e_start_app song.lyr
WIN=$(e2e_window 'song\.lyr')
sleep 1   # the dictionary
add_parody_line print-typed-no-printer
open_dialog
e2e_shot print-dialog-no-printer "$DIALOG"
e2e_type 'Night Drive'   # over the suggested title
xdotool key Return
SHEET="$E2E_TMP/night-drive.pdf"
name_pdf "$SHEET"
wait_for_file "$SHEET"
dialog_gone
expect_in_order "$SHEET" 'Night Drive' 'Sparkle, sparkle, shining car' 'How I wonder where you are' "$ADDED"
pdftotext "$SHEET" - | grep -q Twinkle && fail "the original is on a parody-only sheet"
pdffonts "$SHEET" | grep -q -- '-Bold' || fail "no bold font for the stressed syllables: $(pdffonts "$SHEET")"
grep -q "$ADDED" "$E2E_RUN/song.lyr" && fail "printing saved the document"
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null
APP_PID=""
# Ended with the typed line unsaved, the program left a recovery file; the
# next start would ask about it first.
rm -f "$E2E_APP/config"/recovery-*

# ---- The private CUPS scheduler: print, then Save as PDF chosen by keys ---------
if [ -s "$CUPS_DIR/skip" ]; then
  echo "SKIP printing to CUPS: $(cat "$CUPS_DIR/skip")"
elif [ ! -s "$CUPS_DIR/server" ]; then
  echo "SKIP printing to CUPS: no scheduler started (run through ctest, fixture cups)"
else
  export CUPS_SERVER
  CUPS_SERVER=$(cat "$CUPS_DIR/server")
  OUT=$(cat "$CUPS_DIR/pdf-out")
  JOB="tavlen-e2e-$$"
  e2e_start_app song.lyr
  WIN=$(e2e_window 'song\.lyr')
  sleep 1
  add_parody_line print-typed-printer
  open_dialog
  # This shot, made with the default font set, is the help page's picture
  # doc/print_dialog.png.
  e2e_shot print-dialog-printer "$DIALOG"
  e2e_type "$JOB"
  xdotool key Return
  dialog_gone
  PRINTED=""
  for _ in $(seq 600); do
    PRINTED=$(ls "$OUT" 2>/dev/null | grep -F "$JOB" | head -n1)
    [ -n "$PRINTED" ] && pdfinfo "$OUT/$PRINTED" >/dev/null 2>&1 && break
    PRINTED=""
    sleep 0.1
  done
  [ -n "$PRINTED" ] || fail "no job named $JOB arrived in $OUT"
  expect_in_order "$OUT/$PRINTED" "$JOB" 'Sparkle, sparkle, shining car' 'How I wonder where you are' "$ADDED"
  rm -f "$OUT/$PRINTED"

  # From the title: Tab to the destinations, Space opens them, Down to Save as PDF.
  open_dialog
  xdotool key Tab
  sleep 0.2
  xdotool key space
  sleep 0.5
  xdotool key Down Return
  sleep 0.3
  e2e_shot print-dialog-save-chosen "$DIALOG"
  xdotool key Return
  SAVED="$E2E_TMP/chosen.pdf"
  name_pdf "$SAVED"
  wait_for_file "$SAVED"
  dialog_gone
  expect_in_order "$SAVED" 'song' 'Sparkle, sparkle, shining car' "$ADDED"
fi
echo PASS

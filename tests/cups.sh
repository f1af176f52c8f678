#!/usr/bin/env bash
# A private CUPS scheduler with a PDF printer, for the printing tests: CTest
# starts it once per run (the fixture "cups", tests/sheet/CMakeLists.txt)
# and ends it after the last test that needs it.
#   cups.sh start DIR   cupsd in the foreground on DIR/cups.sock, its own
#                       configuration, spool and logs under DIR, and the
#                       printer TavlenPDF (cups-pdf) as its default; writes
#                       DIR/server (for CUPS_SERVER) and DIR/pdf-out (where
#                       cups-pdf puts what it prints)
#   cups.sh stop DIR    end the scheduler
# When this machine cannot run it (no cupsd, no cups-pdf, not root: the
# cups-pdf backend runs only as root), "start" writes the reason to DIR/skip
# and succeeds, and the tests skip with that reason.
set -euo pipefail
command=$1
dir=$2
printer=TavlenPDF

stop_server() {
  if [ -f "$dir/pid" ]; then
    kill "$(cat "$dir/pid")" 2>/dev/null || true
    rm -f "$dir/pid"
  fi
}

skip() {
  echo "$1" >"$dir/skip"
  echo "CUPS tests will skip: $1"
  exit 0
}

# Where cups-pdf writes a job of this user: the Out setting of its
# configuration (default ${HOME}/PDF), for this user's home.
pdf_out_dir() {
  local out='${HOME}/PDF' user home
  if [ -r /etc/cups/cups-pdf.conf ]; then
    out=$(sed -n 's/^Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf | tail -n1)
    [ -n "$out" ] || out='${HOME}/PDF'
  fi
  user=$(id -un)
  home=$(getent passwd "$user" | cut -d: -f6)
  out=${out//'${HOME}'/$home}
  echo "${out//'${USER}'/$user}"
}

write_configuration() {
  mkdir -p "$dir"/{conf,spool,cache,state,log,tmp}
  # The filters run as lp and keep their temporary files here.
  chmod 1777 "$dir/tmp"
  cat >"$dir/conf/cups-files.conf" <<CONF
ServerRoot $dir/conf
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
SystemGroup root
FileDevice no
CONF
  cat >"$dir/conf/cupsd.conf" <<CONF
LogLevel debug
Listen $dir/cups.sock
Browsing off
WebInterface no
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
}

case "$command" in
  start)
    mkdir -p "$dir"
    stop_server  # one left over by an interrupted run
    rm -rf "$dir/skip" "$dir/conf" "$dir/spool" "$dir/cache" "$dir/state" "$dir/tmp"
    command -v cupsd >/dev/null || skip "no cupsd (Debian package cups-daemon)"
    command -v lpadmin >/dev/null || skip "no lpadmin (Debian package cups-client)"
    [ -x /usr/lib/cups/backend/cups-pdf ] || skip "no cups-pdf backend (Debian package printer-driver-cups-pdf)"
    ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -n1)
    [ -n "$ppd" ] || skip "no cups-pdf PPD under /usr/share/ppd/cups-pdf"
    [ "$(id -u)" = 0 ] || skip "the cups-pdf backend runs only as root (mode 0700), and these tests run as $(id -un)"
    write_configuration
    # Detached, its output in a file: CTest waits for every process holding
    # the test's output open.
    setsid cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" \
      </dev/null >"$dir/log/cupsd.out" 2>&1 &
    echo $! >"$dir/pid"
    export CUPS_SERVER=$dir/cups.sock
    for _ in $(seq 100); do
      lpstat -r >/dev/null 2>&1 && break
      sleep 0.1
    done
    lpstat -r >/dev/null 2>&1 || { echo "cupsd did not start:"; cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null; exit 1; }
    # The PostScript step cups-pdf's PPD asks for keeps the text as text
    # with poppler's pdftops; Ghostscript's would make each page a picture.
    lpadmin -p "$printer" -E -v cups-pdf:/ -P "$ppd" -o pdftops-renderer-default=pdftops 2>"$dir/log/lpadmin.out" ||
      { cat "$dir/log/lpadmin.out"; exit 1; }
    lpadmin -d "$printer"
    echo "$CUPS_SERVER" >"$dir/server"
    pdf_out_dir >"$dir/pdf-out"
    echo "cupsd on $CUPS_SERVER (pid $(cat "$dir/pid")), printer $printer, output in $(cat "$dir/pdf-out")"
    ;;
  stop)
    stop_server
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac

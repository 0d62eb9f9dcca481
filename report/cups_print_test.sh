#!/bin/sh
# Prints a report through a real CUPS scheduler and checks that the bytes arriving at the
# queue's device are the bytes the same report writes into a file.
#
# A private cupsd runs in the foreground with its configuration, spool and socket under a
# temporary folder; its queue hands jobs on unchanged to file://<tmp>/out/out.prn and is
# made the default, so the program finds it through `lpstat -d` and prints with `lp`.
# Where the CUPS programs are missing or cupsd cannot start, the test says so and is
# skipped (exit 77).
set -u
PRINT="$1"
for tool in cupsd lpadmin lp lpstat; do
  if ! command -v "$tool" >/dev/null 2>&1 && [ ! -x "/usr/sbin/$tool" ]; then
    echo "SKIPPED: $tool is not installed (cups-daemon, cups-client, cups-bsd)"
    exit 77
  fi
done
PATH="$PATH:/usr/sbin"
T=$(mktemp -d /tmp/vlm-cups.XXXXXX) || exit 1
chmod 755 "$T"
mkdir -p "$T/etc" "$T/spool" "$T/tmp" "$T/cache" "$T/state" "$T/log" "$T/bin" "$T/out"
chmod 777 "$T/out"
chmod 1777 "$T/tmp"
CUPSD_PID=""
finish() {
  if [ -n "$CUPSD_PID" ]; then
    kill "$CUPSD_PID" 2>/dev/null
    wait "$CUPSD_PID" 2>/dev/null
  fi
  rm -rf "$T"
}
trap finish EXIT

cat > "$T/bin/passthrough" <<'FILTER'
#!/bin/sh
# Hands the job on unchanged.
if [ -n "${6:-}" ]; then exec cat "$6"; else exec cat; fi
FILTER
chmod 755 "$T/bin/passthrough"
cat > "$T/vlmtest.ppd" <<PPD
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "VLMTEST.PPD"
*Manufacturer: "VLM"
*Product: "(VLM test)"
*ModelName: "VLM test printer"
*ShortNickName: "VLM test printer"
*NickName: "VLM test printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*cupsFilter2: "text/plain application/vnd.cups-raw 0 $T/bin/passthrough"
*cupsFilter2: "application/octet-stream application/vnd.cups-raw 0 $T/bin/passthrough"
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
PPD
cat > "$T/cupsd.conf" <<CONF
Listen $T/cups.sock
LogLevel info
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
cat > "$T/cups-files.conf" <<CONF
ServerRoot $T/etc
RequestRoot $T/spool
TempDir $T/tmp
CacheDir $T/cache
StateDir $T/state
ErrorLog $T/log/error_log
AccessLog $T/log/access_log
PageLog $T/log/page_log
Printcap $T/printcap
FileDevice Yes
CONF

cupsd -f -c "$T/cupsd.conf" -s "$T/cups-files.conf" >"$T/log/cupsd.out" 2>&1 &
CUPSD_PID=$!
export CUPS_SERVER="$T/cups.sock"
i=0
until lpstat -r >/dev/null 2>&1; do
  i=$((i + 1))
  if [ $i -gt 40 ] || ! kill -0 "$CUPSD_PID" 2>/dev/null; then
    echo "SKIPPED: cupsd could not start here:"
    cat "$T/log/cupsd.out" "$T/log/error_log" 2>/dev/null | tail -5
    exit 77
  fi
  sleep 0.25
done
# A scheduler that has just started may still turn a connection away while it reloads its
# configuration (lpadmin then says "Unable to connect to server"): the queue is set up again
# until the scheduler takes it.
i=0
until lpadmin -p vlmtest -E -v "file://$T/out/out.prn" -P "$T/vlmtest.ppd" 2>"$T/lpadmin.err" &&
  lpadmin -d vlmtest 2>>"$T/lpadmin.err"; do
  i=$((i + 1))
  if [ $i -gt 40 ]; then
    echo "FAILED: the test queue could not be added"
    cat "$T/lpadmin.err"
    exit 1
  fi
  sleep 0.25
done

# The same report into a file and through CUPS.
(cd "$T" && VLM_PRINTER="$T/file.prn" "$PRINT") || { echo "FAILED: printing to a file"; exit 1; }
(cd "$T" && unset VLM_PRINTER && "$PRINT") || { echo "FAILED: printing through CUPS"; exit 1; }
i=0
while [ -n "$(lpstat -o vlmtest 2>/dev/null)" ]; do
  i=$((i + 1))
  if [ $i -gt 120 ]; then
    echo "FAILED: the job did not finish"
    lpstat -o
    exit 1
  fi
  sleep 0.25
done
jobs=$(lpstat -W completed -o vlmtest | wc -l)
if [ "$jobs" -ne 1 ]; then
  echo "FAILED: $jobs print jobs for one report"
  exit 1
fi
if ! cmp "$T/file.prn" "$T/out/out.prn"; then
  echo "FAILED: the bytes through CUPS differ from the file's"
  od -c "$T/file.prn" | head -20
  od -c "$T/out/out.prn" | head -20
  exit 1
fi
if [ "$(stat -c %s "$T/file.prn")" -lt 100 ]; then
  echo "FAILED: the report is too short"
  exit 1
fi
echo "PASSED: $(stat -c %s "$T/out/out.prn") bytes arrived through CUPS as written"

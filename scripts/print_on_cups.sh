#!/usr/bin/env bash
# Prints from the program on a real CUPS printer and checks the page:
#   scripts/print_on_cups.sh [OUTPUT.pdf]
# Starts a private cupsd on the loopback address with a cups-pdf queue as the default printer,
# starts velkora under Xvfb with examples/pendulum.vsdb, constructs the Schedule of its angle as
# a user does (clicks), presses Ctrl+P, and checks the PDF the printer wrote: one page, the
# chart on it landscape, everything inside the Schedule's 5 % margins and filling the area
# within them. Keeps the PDF as OUTPUT (build/print_on_cups.pdf by default). Needs root: the
# cups-pdf backend runs as root.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
output=${1:-$root/build/print_on_cups.pdf}
[ "$(id -u)" -eq 0 ] || { echo "print_on_cups.sh: run it as root (cups-pdf writes as root)" >&2; exit 2; }

"$root/scripts/setup.sh" cups printer-driver-cups-pdf poppler-utils xdotool python3
"$root/scripts/build.sh"

work=$(mktemp -d /tmp/velkora-cups.XXXXXX)
chmod 755 "$work"
mkdir -p "$work"/{spool,cache,state,log,config}
install -d -m 1777 "$work/tmp"  # the filters run as lp
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
server=127.0.0.1:$port
cat > "$work/cupsd.conf" <<CONF
Listen $server
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat > "$work/cups-files.conf" <<CONF
ServerRoot $work
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/tmp
ServerBin /usr/lib/cups
DataDir /usr/share/cups
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
FileDevice No
CONF
cupsd -f -c "$work/cupsd.conf" -s "$work/cups-files.conf" &
pids+=($!)
for _ in $(seq 50); do lpstat -h "$server" -r >/dev/null 2>&1 && break; sleep 0.2; done
lpstat -h "$server" -r >/dev/null || { echo "cupsd did not start:" >&2; cat "$work/log/error_log" >&2; exit 1; }
lpadmin -h "$server" -p VELKORA_PDF -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd 2>/dev/null
lpadmin -h "$server" -d VELKORA_PDF
echo "cupsd on $server, default printer: $(lpstat -h "$server" -d | sed 's/.*: //')"

# cups-pdf writes into the PDF folder of the job's user.
pdf_dir=$(getent passwd "$(id -un)" | cut -d: -f6)/PDF
mkdir -p "$pdf_dir"
touch "$work/stamp"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
CUPS_SERVER=$server XDG_CONFIG_HOME=$work/config VELKORA_NO_SPLASH=1 \
    "$root/build/bin/velkora" "$root/examples/pendulum.vsdb" >"$work/log/velkora" 2>&1 &
pids+=($!)
window=$(xdotool search --sync --name '"VELKORA" system - pendulum.vsdb' | head -1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
# The Schedule tab's column selector (the second column, angle), then "Construct".
xdotool mousemove $((X + 67)) $((Y + 101)) click 1
sleep 0.5
xdotool key Down Return
sleep 0.3
xdotool mousemove $((X + 37)) $((Y + 224)) click 1
sleep 0.5
xdotool key ctrl+p

pdf=""
for _ in $(seq 150); do
    pdf=$(find "$pdf_dir" -maxdepth 1 -name '*.pdf' -newer "$work/stamp" | head -1)
    [ -n "$pdf" ] && sleep 0.5 && break
    sleep 0.2
done
[ -n "$pdf" ] || { echo "no PDF came out of the printer:" >&2; tail -20 "$work/log/error_log" >&2; exit 1; }
mkdir -p "$(dirname "$output")"
mv "$pdf" "$output"
echo "printed: $output"
echo "job: $(lpstat -h "$server" -W completed -o)"

pdfinfo "$output" | grep -E '^(Pages|Page size):'
pdftoppm -r 72 "$output" "$work/page" 2>/dev/null
python3 - "$work"/page*.ppm <<'PY'
import sys

def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]
    return width, height, lambda x, y: tuple(pixels[3 * (y * width + x):3 * (y * width + x) + 3])

pages = sys.argv[1:]
assert len(pages) == 1, f"{len(pages)} pages printed, one expected"
w, h, at = read_ppm(pages[0])
if h > w:
    # A printer lays a landscape page on the sheet turned a quarter counter-clockwise; turn it back.
    print(f"sheet {w} x {h} px, portrait: the landscape page is turned a quarter on it, as printers lay it")
    w, h, sheet = h, w, at
    at = lambda x, y, sheet=sheet, w=w: sheet(y, w - 1 - x)
else:
    print(f"sheet {w} x {h} px, landscape")
ink = [(x, y) for y in range(h) for x in range(w) if sum(at(x, y)) < 3 * 245]
red = [(x, y) for y in range(h) for x in range(w) if at(x, y)[0] > 200 and max(at(x, y)[1:]) < 90]
xs = [x for x, _ in ink]
ys = [y for _, y in ink]
left, top, right, bottom = w * 5 // 100, h * 5 // 100, w - w * 5 // 100, h - h * 5 // 100
box = (min(xs), min(ys), max(xs), max(ys))
print(f"page {w} x {h} px; area within the 5 % margins: x {left}..{right}, y {top}..{bottom}")
print(f"ink from x {box[0]}..{box[2]}, y {box[1]}..{box[3]}; red pixels: {len(red)}")
# The legend, with the curve's red sample, stands at the top right of the Schedule chart; the
# angle's curve never reaches the opposite corner. Red there and not here proves the page's turn.
legend = sum(1 for x, y in red if x > left + (right - left) * 0.85 and y < top + (bottom - top) * 0.3)
opposite = sum(1 for x, y in red if x < left + (right - left) * 0.15 and y > top + (bottom - top) * 0.7)
print(f"red in the legend's corner (top right): {legend}; in the opposite corner: {opposite}")
ok = (box[0] >= left - 1 and box[1] >= top - 1 and box[2] <= right + 1 and box[3] <= bottom + 1
      and box[2] - box[0] > 0.9 * (right - left) and box[3] - box[1] > 0.9 * (bottom - top)
      and len(red) > 100 and legend > 0 and opposite == 0)
print("PASS: landscape, the chart inside the margins and filling them" if ok else "FAIL")
sys.exit(0 if ok else 1)
PY

#!/usr/bin/env bash
# Usage: run.sh [BIN [PROGRAM_DIR]]
# Runs the program built in BIN (build-run/bin by default) in the program
# folder PROGRAM_DIR (BIN itself by default), where config.xml, the stores
# and the projects live; a folder other than BIN gets the program's files
# linked in first. A folder holding receiver.scenario (the sample folder
# does) has the simulated receiver behind the GNSS bridge play it.
#
# With a display the program simply runs. Without one it runs on a virtual
# display (Xvfb) and its screens are saved beside the program folder:
# ombrix-screen.png once the first screen has settled; for a folder with a
# scenario, the start-up dialog is confirmed, the GPS is switched on and,
# once the receiver's position shows, the map is saved as ombrix-screen.png
# and the satellite status's sky view as ombrix-satellites.png. Then both the
# program and the display are ended.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-build-run/bin}" && pwd)
folder=$bin
if [[ -n "${2:-}" ]]; then
  mkdir -p "$2"
  folder=$(cd "$2" && pwd)
fi
[[ "$folder" == "$bin" ]] || "$here/link-program-files.sh" "$bin" "$folder"
export OMBRIX_PROGRAM_DIR="$folder"
scenario="$folder/receiver.scenario"
if [[ -f "$scenario" && -z "${OMBRIX_RECEIVER_SCENARIO:-}" ]]; then
  export OMBRIX_RECEIVER_SCENARIO="$scenario"
fi
if [[ -n "${DISPLAY:-}" ]]; then
  exec "$bin/Ombrix"
fi

out=$(dirname "$folder")
screen_png="$out/ombrix-screen.png"
satellites_png="$out/ombrix-satellites.png"
rm -f "$screen_png" "$satellites_png"
display_file=$(mktemp)
# -displayfd picks a free display number and writes it when it is ready.
Xvfb -displayfd 3 -screen 0 480x640x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
ombrix_pid=
# Ends the program with the GNSS bridge it started (its process group) and
# the display, by their process ids; their exit statuses (killed) are not
# the script's.
finish() {
  if [[ -n "$ombrix_pid" ]]; then
    kill -- "-$ombrix_pid" 2>/dev/null || true
    wait "$ombrix_pid" 2>/dev/null || true
  fi
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  rm -f "$display_file"
}
trap finish EXIT
for _ in $(seq 100); do
  [[ -s "$display_file" ]] && break
  sleep 0.1
done
[[ -s "$display_file" ]] || { echo "run.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$display_file")"
export QT_QPA_PLATFORM=xcb

setsid "$bin/Ombrix" &
ombrix_pid=$!
if [[ -z "${OMBRIX_RECEIVER_SCENARIO:-}" ]]; then
  "$bin/screenshot" "$screen_png" 60 || { echo "run.sh: no settled first screen within 60 s" >&2; exit 1; }
  echo "First screen saved: $screen_png"
  exit 0
fi
"$here/tour-sample.sh" "$bin" "$screen_png" "$satellites_png"
echo "Map with the receiver's position saved: $screen_png"
echo "Satellite status saved: $satellites_png"

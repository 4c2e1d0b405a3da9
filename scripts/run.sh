#!/usr/bin/env bash
# Runs the program of the program folder given (build-run/bin by default),
# which is also its program folder: config.xml and VMapData are made there.
# With a display the program simply runs. Without one it runs on a virtual
# display (Xvfb) until its first screen has settled, which is saved as
# ombrix-screen.png beside the program folder; then both are ended.
set -euo pipefail
bin=$(cd "${1:-build-run/bin}" && pwd)
export OMBRIX_PROGRAM_DIR="$bin"
if [[ -n "${DISPLAY:-}" ]]; then
  exec "$bin/Ombrix"
fi

screen_png="$bin/../ombrix-screen.png"
rm -f "$screen_png"
display_file=$(mktemp)
# -displayfd picks a free display number and writes it when it is ready.
Xvfb -displayfd 3 -screen 0 480x640x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
ombrix_pid=
# Ends the program and the display by their process ids; their exit
# statuses (killed) are not the script's.
finish() {
  if [[ -n "$ombrix_pid" ]]; then
    kill "$ombrix_pid" 2>/dev/null || true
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

"$bin/Ombrix" &
ombrix_pid=$!
if "$bin/screenshot" "$screen_png" 60; then
  echo "First screen saved: $(cd "$(dirname "$screen_png")" && pwd)/ombrix-screen.png"
else
  echo "run.sh: no settled first screen within 60 s" >&2
  exit 1
fi

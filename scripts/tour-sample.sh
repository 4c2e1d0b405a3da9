#!/usr/bin/env bash
# Usage: tour-sample.sh BIN MAP_PNG SATELLITES_PNG
# Drives the program of BIN, just started on the sample folder on the
# 480 x 640 display DISPLAY names: confirms the start-up dialog (the last
# project, the sample), switches the GPS on, saves the map once the
# receiver's marker shows and has settled (the simulated receiver stands
# at the start of its walk for a while), then opens the satellite status
# from the band's status text and saves its sky view, which stands still
# while the fix time runs on.
set -euo pipefail
bin=$1
map_png=$2
satellites_png=$3
settled=$(mktemp --suffix .png)
trap 'rm -f "$settled"' EXIT

# The GNSS marker's colour, and how many of its pixels make it seen.
marker_colour=1f5fbf
marker_pixels=100
# Where the GPS button (the command bar's first), the band's status text
# and the satellite status's tab "卫星视图" are on the 480 x 640 screen.
gps_button=(20 566)
status_text=(437 28)
sky_view_tab=(263 612)

dialog=$(timeout 60 xdotool search --sync --name "工程创建" | head -n1)
"$bin/screenshot" "$settled" 60
xdotool windowfocus "$dialog" key Return
"$bin/screenshot" "$settled" 60
xdotool mousemove "${gps_button[@]}" click 1
"$bin/screenshot" "$map_png" 60 "$marker_colour" "$marker_pixels"
xdotool mousemove "${status_text[@]}" click 1
timeout 30 xdotool search --sync --name "卫星状态" >/dev/null
xdotool mousemove "${sky_view_tab[@]}" click 1
"$bin/screenshot" "$satellites_png" 30

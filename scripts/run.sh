#!/usr/bin/env bash
# Until the main program exists, "make run" builds everything and lists
# which of the eight deliverables the program folder holds.
set -uo pipefail
bin=${1:-build/bin}
if [[ -x "$bin/Ombrix" ]]; then
  exec "$bin/Ombrix"
fi
echo "Program folder: $bin"
for d in Ombrix:program libcarto_ce.so:"map engine library" \
         libmsgcodec_ce.so:"message codec library" libsvrlink_ce.so:"server link library" \
         libNtripAgent.so:"NTRIP client library" gnss_bridge:"GNSS bridge service" \
         Capture:"camera helper" libresource.so:"icon library"; do
  file=${d%%:*}; what=${d#*:}
  if [[ -e "$bin/$file" ]]; then
    printf '  built      %-20s %s\n' "$file" "$what"
  else
    printf '  not yet    %-20s %s\n' "$file" "$what"
  fi
done

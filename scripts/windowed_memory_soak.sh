#!/usr/bin/env bash
# Plays the exhibit windowed and unattended (autoplay) on a private Xvfb and
# records its resident memory, to show whether it levels off once every
# card has been seen, the way a run of weeks needs it to.
#
#   scripts/windowed_memory_soak.sh [FRAMES] [-- extra coralind switches]
#
#   FRAMES   frames to play (default 9000: some forty turns)
#   PROGRAM  the exhibit to run (default build/default/coralind)
#   SEED     the games' seed (default 3)
#
# Prints the resident memory every twenty seconds, then the growth over the
# first and the second half of the run. Exits 1 when the second half grew by
# more than LIMIT_MB (default 8) megabytes.
set -euo pipefail

frames=${1:-9000}
shift || true
[ "${1:-}" = "--" ] && shift
program=${PROGRAM:-build/default/coralind}
seed=${SEED:-3}
limit=${LIMIT_MB:-8}

if ! [[ "$frames" =~ ^[0-9]+$ ]] || [ "$frames" -lt 100 ]; then
  echo "soak: FRAMES must be a whole number of 100 or more, not '$frames'" >&2
  exit 2
fi
if [ ! -x "$program" ]; then
  echo "soak: no exhibit at $program (build it first, or set PROGRAM)" >&2
  exit 2
fi
command -v xvfb-run >/dev/null || { echo "soak: xvfb-run is missing (scripts/setup.sh installs xvfb)" >&2; exit 2; }

log=$(mktemp -t coralind-soak-XXXXXX.log)
samples=$(mktemp -t coralind-soak-XXXXXX.rss)
trap 'rm -f "$log" "$samples"' EXIT

LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1920x1080x24" \
  "$program" --autoplay --frames "$frames" --seed "$seed" "$@" >"$log" 2>&1 &
runner=$!
start=$(date +%s)
# xvfb-run starts the exhibit as its child: sample that process.
pid=""
while [ -z "$pid" ] && kill -0 "$runner" 2>/dev/null; do
  pid=$(pgrep -P "$runner" -f "$(basename "$program")" | head -n 1 || true)
  [ -z "$pid" ] && sleep 0.2
done
while [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && echo "$(($(date +%s) - start)) $rss" >>"$samples"
  sleep 2
done
wait "$runner" || { echo "soak: the exhibit failed; its log:" >&2; tail -n 20 "$log" >&2; exit 1; }

turns=$(grep -c "\[ScholarMessageLog\]" "$log" || true)
echo "soak: $frames frames, $turns turns, $(wc -l <"$samples") samples"
awk '$1 % 20 < 2 { printf "  %4d s  %6.1f MB\n", $1, $2 / 1024 }' "$samples"
awk -v limit="$limit" '
  { t[NR] = $2 } END {
    if (NR < 6) { print "soak: too few samples"; exit 2 }
    # Skip the start-up (the first tenth), then compare the two halves.
    first = int(NR / 10) + 1; middle = int((first + NR) / 2)
    a = (t[middle] - t[first]) / 1024; b = (t[NR] - t[middle]) / 1024
    printf "soak: first half grew %.1f MB, second half %.1f MB (limit %d MB)\n", a, b, limit
    exit b > limit ? 1 : 0
  }' "$samples"

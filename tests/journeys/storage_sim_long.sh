#!/usr/bin/env bash
# A long run of the person simulator with storage faults: seed after seed, two sessions at a
# time, until the minutes have passed (a session under way is finished). Each session's log is
# OUT/seed-N.log; OUT/summary.log has a line a seed: its end, steps, time, the faults injected
# and what failed or was marked as known.
#
#   tests/journeys/storage_sim_long.sh [--minutes 30] [--first-seed 100] [--steps 40] \
#       [--program build/app/kestrin] [--output /tmp/storage-sim-long]
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
minutes=30 seed=100 steps=40 program=build/app/kestrin out=/tmp/storage-sim-long
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes=$2 ;;
    --first-seed) seed=$2 ;;
    --steps) steps=$2 ;;
    --program) program=$2 ;;
    --output) out=$2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
mkdir -p "$out"
summary="$out/summary.log"
end=$(($(date +%s) + minutes * 60))
echo "$(date -u +%FT%TZ) start: $minutes min from seed $seed, $steps steps a session" >> "$summary"

session() {
  local n=$1 log="$out/seed-$1.log" started rc
  started=$(date +%s)
  timeout $((steps * 30 + 300)) /usr/bin/python3 tests/journeys/simulator.py --program "$program" \
    --output "$out/seed-$n" --seed "$n" --steps "$steps" --faults > "$log" 2>&1
  rc=$?
  {
    printf '%s seed %s: exit %s after %ss; ' "$(date -u +%FT%TZ)" "$n" "$rc" $(($(date +%s) - started))
    grep -m1 -E "^seed $n: [0-9]+ steps" "$log" || grep -m1 -E "^The session of seed" "$log" || echo
    grep -E "^seed $n: known fault|FAULT begins|FAILED:" "$log" | sed 's/^/    /'
  } >> "$summary"
}

running=()
while [ "$(date +%s)" -lt "$end" ]; do
  session "$seed" &
  running+=($!)
  seed=$((seed + 1))
  if [ ${#running[@]} -ge 2 ]; then
    wait -n
    for i in "${!running[@]}"; do
      kill -0 "${running[$i]}" 2> /dev/null || unset 'running[i]'
    done
    running=("${running[@]}")
  fi
done
wait
echo "$(date -u +%FT%TZ) end" >> "$summary"

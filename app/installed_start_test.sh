#!/bin/sh
# The installed program keeps running once started and ends when a later start asks it to:
# start it, wait for its instance socket, start it again with "/je", and expect both to end
# with 0 within a bound. It runs in a runtime folder of its own, so no other test's program
# finds it.
program="$1"
runtime=$(mktemp -d) || exit 1
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
"$program" & first=$!
socket="$runtime/Kestrin 8 Instance/KestrinMain7"
i=0
while [ ! -S "$socket" ]; do
  if ! kill -0 $first 2>/dev/null; then echo "the program ended before it listened"; exit 1; fi
  i=$((i + 1))
  if [ $i -gt 600 ]; then echo "no instance socket"; kill $first; exit 1; fi
  sleep 0.1
done
"$program" /je || { echo "the exit request failed"; kill $first; exit 1; }
i=0
while kill -0 $first 2>/dev/null; do
  i=$((i + 1))
  if [ $i -gt 300 ]; then echo "the program did not exit"; kill -9 $first; exit 1; fi
  sleep 0.1
done
wait $first

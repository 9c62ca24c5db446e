#!/bin/sh
# The installed program keeps running once started and ends when asked to: by a later start with
# "/je", and by SIGTERM, which saves the settings first. Each run waits for the instance socket,
# asks, and expects the program to end with 0 within a bound. It runs in a runtime folder of its
# own, so no other test's program finds it.
program="$1"
settings="${XDG_CONFIG_HOME:-$HOME/.config}/Kestrin 8/settings.json"
runtime=$(mktemp -d) || exit 1
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
socket="$runtime/Kestrin 8 Instance/KestrinMain7"

# Not a first start: the welcome wizard would wait for an answer and a web page would open.
writeSettings() {
  mkdir -p "$(dirname "$settings")"
  printf '{"Options": {"ShowWelcome": false, "FirstRun8": false}}' > "$settings"
}

start() {
  writeSettings
  "$program" & first=$!
  i=0
  while [ ! -S "$socket" ]; do
    if ! kill -0 $first 2>/dev/null; then echo "the program ended before it listened"; exit 1; fi
    i=$((i + 1))
    if [ $i -gt 600 ]; then echo "no instance socket"; kill $first; exit 1; fi
    sleep 0.1
  done
}

awaitEnd() {
  i=0
  while kill -0 $first 2>/dev/null; do
    i=$((i + 1))
    if [ $i -gt 300 ]; then echo "the program did not exit ($1)"; kill -9 $first; exit 1; fi
    sleep 0.1
  done
  wait $first || { echo "the program failed ($1)"; exit 1; }
}

start
"$program" /je || { echo "the exit request failed"; kill $first; exit 1; }
awaitEnd "/je"

start
rm -f "$settings"
kill -TERM $first
awaitEnd "SIGTERM"
[ -f "$settings" ] || { echo "SIGTERM did not save the settings"; exit 1; }

#!/usr/bin/env bash
# A watch over an idle folder of 10,000 files (all done already, as its journal says): the
# processor seconds it uses over a minute (target under 1 % of a processor), and how long after
# a new clip lands its line is printed (target: the settling time plus 2 s).
# usage: bench/watch_idle_bench.sh [build dir] [seconds idle, default 60]
set -euo pipefail
source "$(dirname "$0")/common.sh"
idle=${2:-60}
folder="$work/watched"
mkdir -p "$folder"
for d in $(seq 1 100); do
  mkdir -p "$folder/d$d"
  for f in $(seq 1 100); do : > "$folder/d$d/f$f.mp4"; done
done
# The journal the watch keeps for the folder: every file done as it is now.
key=$(printf '%s' "$folder" | sha1sum | cut -c1-16)
mkdir -p "$LANYING_HOME/data/watch"
find "$folder" -name '*.mp4' -printf '%p\t%s\t%T@\n' |
  awk -F'\t' '{split($3, t, "."); printf "%s\t%s\t%s%s\t\n", $1, $2, t[1], substr(t[2] "000", 1, 3)}' \
  > "$LANYING_HOME/data/watch/$key.tsv"
make_clips 1 320x240 2

"$cli" watch convert --format mkv --settle 2 --out "$work/out" "$folder" > "$work/lines.txt" 2> /dev/null &
pid=$!
sleep 3 # the first look through
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep "$idle"
after=$(ticks)
hz=$(getconf CLK_TCK)
cpu=$(awk -v a="$before" -v b="$after" -v hz="$hz" 'BEGIN{print (b-a)/hz}')

start=$(now)
cp "$work/src/clip 1.mp4" "$folder/d1/new.mp4"
until grep -q 'new.mp4' "$work/lines.txt"; do sleep 0.1; done
delay=$(elapsed "$start" "$(now)")
kill -INT "$pid"; wait "$pid" || true
printf 'idle watch of 10000 files: %.2f processor s over %d s = %.2f %% (target < 1 %%); new file done %.2f s after it landed (settle 2 s + converting; target: started within settle + 2 s)\n' \
  "$cpu" "$idle" "$(awk -v c="$cpu" -v i="$idle" 'BEGIN{print 100*c/i}')" "$delay"

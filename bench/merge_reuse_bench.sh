#!/usr/bin/env bash
# A 3x3 merge of 720p 6 s clips without transitions (each source made once and reused by every
# output) against nine separate 1x1 merges of the same pairs. Prints processor seconds (user +
# system, the tools included) and the ratio; target >= 2.5.
# usage: bench/merge_reuse_bench.sh [build dir]
set -euo pipefail
source "$(dirname "$0")/common.sh"
make_clips 6 1280x720 6
first=("$work/src/clip 1.mp4" "$work/src/clip 2.mp4" "$work/src/clip 3.mp4")
second=("$work/src/clip 4.mp4" "$work/src/clip 5.mp4" "$work/src/clip 6.mp4")

# Processor seconds (user + system) of a command and the tools it ran.
cpu() {
  local TIMEFORMAT='%U %S'
  { time "$@" > /dev/null 2>&1; } 2>&1 | awk 'NF {print $1+$2}'
}

together=$(cpu "$cli" merge --transition none --out "$work/together" "${first[@]}" --second "${second[@]}")
apart=0
for a in "${first[@]}"; do
  for b in "${second[@]}"; do
    t=$(cpu "$cli" merge --transition none --out "$work/apart" "$a" --second "$b")
    apart=$(awk -v x="$apart" -v y="$t" 'BEGIN{print x+y}')
  done
done
printf '3x3 merge %.2f s of processor, nine 1x1 merges %.2f s, ratio %.2f (target >= 2.5)\n' \
  "$together" "$apart" "$(ratio "$apart" "$together")"

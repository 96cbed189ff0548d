#!/usr/bin/env bash
# Converts 20 small clips to mkv through lanying-cli, and through a shell loop that issues the
# same ffmpeg commands directly (a probe and a remux per entry). Prints the ratio of the median
# times of three rounds each; target <= 1.10.
# usage: bench/convert_bench.sh [build dir]
set -euo pipefail
source "$(dirname "$0")/common.sh"
make_clips 20 320x240 2

cli_times=() loop_times=()
for round in 1 2 3; do
  rm -rf "$work/out"
  t0=$(now)
  "$cli" convert --format mkv --out "$work/out" "$work/src"/*.mp4 > /dev/null
  cli_times+=("$(elapsed "$t0" "$(now)")")

  rm -rf "$work/out2" && mkdir -p "$work/out2"
  t0=$(now)
  for f in "$work/src"/*.mp4; do
    ff -i "$f"
    ff -i "$f" -vcodec copy -acodec copy -y -bsf:a aac_adtstoasc "$work/out2/$(basename "$f" .mp4).mkv"
  done
  loop_times+=("$(elapsed "$t0" "$(now)")")
done
c=$(median "${cli_times[@]}")
l=$(median "${loop_times[@]}")
printf 'lanying-cli %.3f s, shell loop %.3f s, ratio %.3f (target <= 1.10)\n' "$c" "$l" "$(ratio "$c" "$l")"

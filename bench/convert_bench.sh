#!/usr/bin/env bash
# Converts 20 small clips to mkv through lanying-cli, and through a shell loop that issues the
# same ffmpeg commands directly (a probe and a remux per entry). Prints the ratio of the median
# times of three rounds each; target <= 1.10.
# usage: bench/convert_bench.sh [build dir]
set -euo pipefail
build=${1:-build}
cli=$(realpath "$build/src/lanying-cli")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LANYING_HOME="$work/home"
mkdir -p "$LANYING_HOME" "$work/src"
for i in $(seq -w 1 20); do
  ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=320x240:rate=25:duration=2 \
    -f lavfi -i sine=duration=2 -c:v libx264 -preset ultrafast -c:a aac -shortest "$work/src/clip $i.mp4"
done

now() { date +%s.%N; }
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }

cli_times=() loop_times=()
for round in 1 2 3; do
  rm -rf "$work/out"
  t0=$(now)
  "$cli" convert --format mkv --out "$work/out" "$work/src"/*.mp4 > /dev/null
  t1=$(now)
  cli_times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN{print b-a}')")

  rm -rf "$work/out2" && mkdir -p "$work/out2"
  t0=$(now)
  for f in "$work/src"/*.mp4; do
    name=$(basename "$f" .mp4)
    ffmpeg -i "$f" < /dev/null > /dev/null 2>&1 || true
    ffmpeg -i "$f" -vcodec copy -acodec copy -y -bsf:a aac_adtstoasc "$work/out2/$name.mkv" < /dev/null > /dev/null 2>&1
  done
  t1=$(now)
  loop_times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN{print b-a}')")
done
cli=$(median "${cli_times[@]}")
loop=$(median "${loop_times[@]}")
printf 'lanying-cli %.3f s, shell loop %.3f s, ratio %.3f (target <= 1.10)\n' "$cli" "$loop" "$(awk -v a="$cli" -v b="$loop" 'BEGIN{print a/b}')"

#!/usr/bin/env bash
# 4 clips of 720p, 6 s, with flip + grey + speed: the chain of passes against one encode per
# entry. Prints the time ratio and the PSNR of each against the same filters applied to the
# source losslessly (the reference).
# usage: bench/single_pass_bench.sh [build dir]
set -euo pipefail
source "$(dirname "$0")/common.sh"
make_clips 4 1280x720 6
printf '[批量剪辑视频]\nx6=y\nx15=y\nx30=y\nz12=1.5\n' > "$LANYING_HOME/data/config.ini"
t0=$(now); "$cli" edit --out "$work/chain" "$work/src"/*.mp4 > /dev/null
chain=$(elapsed "$t0" "$(now)")
t0=$(now); "$cli" edit --single-pass --out "$work/single" "$work/src"/*.mp4 > /dev/null
single=$(elapsed "$t0" "$(now)")
printf 'chain %.2f s, single encode %.2f s, ratio %.2f (target >= 4)\n' "$chain" "$single" "$(ratio "$chain" "$single")"
clip="$work/src/clip 1.mp4"
ffmpeg -loglevel error -y -i "$clip" -vf "lutyuv=u=(maxval+minval)/2:v=(maxval+minval)/2,hflip,setpts=1.5*PTS" \
  -an -c:v libx264 -qp 0 -preset ultrafast "$work/reference.mkv"
for kind in chain single; do
  psnr=$(ffmpeg -i "$work/$kind/clip 1.mp4" -i "$work/reference.mkv" -lavfi psnr -f null - 2>&1 |
    grep -o 'average:[0-9.inf]*' | cut -d: -f2)
  printf '%s: PSNR %s dB against the reference\n' "$kind" "$psnr"
done

#!/usr/bin/env bash
# The output settings. 4 clips of 720p, 6 s, with flip + grey + speed 1.5: the chain of passes
# at today's defaults against one encode at the speed "快" (--encode-speed fast); the time ratio
# (target >= 6) and each one's PSNR against the same filters applied losslessly (the fast one
# must be no worse). Then a target size: each file's share of the size asked (target 92-100 %).
# usage: bench/output_bench.sh [build dir]
set -euo pipefail
source "$(dirname "$0")/common.sh"
make_clips 4 1280x720 6

options=(--no-saved-options --flip-horizontal --grey --speed 1.5)
t0=$(now); "$cli" edit "${options[@]}" --out "$work/chain" "$work/src"/*.mp4 > /dev/null 2>&1
chain=$(elapsed "$t0" "$(now)")
t0=$(now)
"$cli" edit "${options[@]}" --single-pass --video-codec h264 --encode-speed fast \
  --out "$work/fast" "$work/src"/*.mp4 > /dev/null 2>&1
fast=$(elapsed "$t0" "$(now)")
printf 'chain at the defaults %.2f s, one encode at "快" %.2f s, ratio %.2f (target >= 6)\n' \
  "$chain" "$fast" "$(ratio "$chain" "$fast")"

flip_grey_slow_reference "$work/src/clip 1.mp4"
print_psnr chain fast

"$cli" edit --no-saved-options --flip-horizontal --video-codec h264 --target-size 1 \
  --out "$work/size" "$work/src"/*.mp4 > /dev/null 2>&1
for f in "$work/size"/*.mp4; do
  printf '%s: %.1f %% of 1 MB\n' "$(basename "$f")" "$(ratio "$(stat -c %s "$f")" 10485.76)"
done

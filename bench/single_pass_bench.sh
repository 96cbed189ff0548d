#!/usr/bin/env bash
# 4 clips of 720p, 6 s, with flip + grey + speed: the chain of passes against one encode per
# entry. Prints the time ratio and the PSNR of each against the same filters applied to the
# source losslessly (the reference). Then the same with six options, where the chain makes six
# encodes: the gain grows with the number of passes the single encode replaces.
# usage: bench/single_pass_bench.sh [build dir]
set -euo pipefail
source "$(dirname "$0")/common.sh"
make_clips 4 1280x720 6

# compare LABEL OPTIONS SUFFIX: edits the clips with the options (settings lines) through the
# chain into chain$SUFFIX and in one encode into single$SUFFIX; prints both times and the ratio.
compare() {
  printf "[批量剪辑视频]\n$2" > "$LANYING_HOME/data/config.ini"
  local t0 chain single
  t0=$(now); "$cli" edit --out "$work/chain$3" "$work/src"/*.mp4 > /dev/null
  chain=$(elapsed "$t0" "$(now)")
  t0=$(now); "$cli" edit --single-pass --out "$work/single$3" "$work/src"/*.mp4 > /dev/null
  single=$(elapsed "$t0" "$(now)")
  printf '%s: chain %.2f s, single encode %.2f s, ratio %.2f\n' "$1" "$chain" "$single" \
    "$(ratio "$chain" "$single")"
}

compare 'flip, grey and speed (target >= 4)' 'x6=y\nx15=y\nx30=y\nz12=1.5\n' ''
flip_grey_slow_reference "$work/src/clip 1.mp4"
print_psnr chain single
compare 'six options' 'x6=y\nx15=y\nx30=y\nz12=1.5\nx14=y\nx7=y\nx19=y\n' 6

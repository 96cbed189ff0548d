#!/usr/bin/env bash
# "预览效果" against the whole job: a 5 s preview of a 720p 60 s clip with flip, grey and a
# scrolling text, and the whole edit of the same clip with the same options. Prints wall
# seconds and the ratio (target >= 8), and the time from the click to both pictures shown: the
# preview and the two picture grabs the window makes after it (target under 3 s).
# usage: bench/preview_bench.sh [build dir]
set -euo pipefail
source "$(dirname "$0")/common.sh"
make_clips 1 1280x720 60
clip="$work/src/clip 1.mp4"
printf '[批量剪辑视频]\nx6=y\nx15=y\nx16=y\ny6=预览的滚动字幕 Preview\n' > "$LANYING_HOME/data/config.ini"

runs=()
for i in 1 2 3; do
  start=$(now)
  piece=$("$cli" edit --preview 5 --out "$work/preview" "$clip")
  ff -ss 0 -i "$clip" -frames:v 1 -y "$work/a.jpg"
  ff -ss 0 -i "$piece" -frames:v 1 -y "$work/b.jpg"
  runs+=("$(elapsed "$start" "$(now)")")
done
shown=$(median "${runs[@]}")

start=$(now)
"$cli" edit --out "$work/whole" "$clip" > /dev/null
whole=$(elapsed "$start" "$(now)")
printf 'whole job %.2f s, 5 s preview with both pictures %.2f s, ratio %.1f (target >= 8); click to pictures %.2f s (target < 3)\n' \
  "$whole" "$shown" "$(ratio "$whole" "$shown")" "$shown"

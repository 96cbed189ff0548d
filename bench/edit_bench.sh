#!/usr/bin/env bash
# Edits 4 clips with 3 ticked options (sharpen, horizontal flip, fade-in) through lanying-cli,
# and through a shell loop that issues the same ffmpeg commands directly. Prints the ratio of
# the median times of three rounds each (target <= 1.10), then, for the record, the time of
# each pass relative to one transcode of the same clip.
# usage: bench/edit_bench.sh [build dir]
set -euo pipefail
source "$(dirname "$0")/common.sh"
printf '[批量剪辑视频]\nx14=y\nx6=y\nx12=y\n' > "$LANYING_HOME/data/config.ini"
make_clips 4 640x360 4

cli_times=() loop_times=()
for round in 1 2 3; do
  rm -rf "$work/out"
  t0=$(now)
  "$cli" edit --format mp4 --out "$work/out" "$work/src"/*.mp4 > /dev/null
  cli_times+=("$(elapsed "$t0" "$(now)")")

  rm -rf "$work/out2" "$work/tmp" && mkdir -p "$work/out2" "$work/tmp"
  t0=$(now)
  n=0
  for f in "$work/src"/*.mp4; do
    n=$((n + 1)); a="$work/tmp/$n.mp4"; b="$work/tmp/${n}a.mp4"
    ff -i "$f"
    cp "$f" "$a"
    ff -i "$a"
    ff -i "$a" -vf unsharp=luma_msize_x=7:luma_msize_y=7:luma_amount=2.5 -y "$b"
    ff -i "$b" -vf hflip -y "$a"
    ff -i "$a" -vf fade=in:0:90 -y "$b"
    ff -i "$b"
    ff -i "$b" -vcodec copy -y "$work/out2/$(basename "$f")"
  done
  loop_times+=("$(elapsed "$t0" "$(now)")")
done
c=$(median "${cli_times[@]}")
l=$(median "${loop_times[@]}")
printf 'lanying-cli edit %.3f s, direct ffmpeg %.3f s, ratio %.3f (target <= 1.10)\n' "$c" "$l" "$(ratio "$c" "$l")"

# Time per pass relative to one transcode ("-vcodec h264" into the work file).
clip="$work/src/clip 1.mp4"
timed() { local t0; t0=$(now); ff "$@"; elapsed "$t0" "$(now)"; }
base=$(timed -i "$clip" -vcodec h264 -y "$work/tmp/t.mkv")
printf 'one transcode: %.3f s\n' "$base"
while IFS='|' read -r name args; do
  # shellcheck disable=SC2086
  t=$(eval timed -i "\"$clip\"" $args -y "\"$work/tmp/p.mkv\"")
  printf '  %-10s %.2f x transcode\n' "$name" "$(ratio "$t" "$base")"
done <<'PASSES'
trim|-ss 00:00:01 -t 2 -vcodec h264
rate|-r 15 -vcodec h264
sharpen|-vf unsharp=luma_msize_x=7:luma_msize_y=7:luma_amount=2.5
grey|-vf lutyuv=u=128:v=128
mute|-vcodec h264 -an
flicker|-vf vignette='PI/4+random(1)*PI/50':eval=frame
hflip|-vf hflip
rotate|-vf transpose=1
fade|-vf fade=in:0:90
hue|-vf hue='H=2*PI*t:s=sin(2*PI*t)+1'
halo|-vf vignette=PI/4
speed|-filter_complex '[0:v]setpts=0.5*PTS[v];[0:a]atempo=2[a]' -map '[v]' -map '[a]'
samplerate|-ac 1 -ar 44100
resize|-vf scale=320:180,setsar=1 -vcodec h264
PASSES

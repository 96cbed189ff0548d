#!/usr/bin/env bash
# lanying-cli convert --jobs 2 against --jobs 1 on 20 remux entries, and the portrait change
# (one run at the turned size) against the two runs at 256/81 of the picture it replaced.
# Prints the ratios.
# usage: bench/jobs_bench.sh [build dir]
set -euo pipefail
source "$(dirname "$0")/common.sh"
make_clips 20 320x240 2

t0=$(now); "$cli" convert --format mkv --out "$work/one" "$work/src"/*.mp4 > /dev/null
one=$(elapsed "$t0" "$(now)")
t0=$(now); "$cli" convert --jobs 2 --format mkv --out "$work/two" "$work/src"/*.mp4 > /dev/null
two=$(elapsed "$t0" "$(now)")
printf 'convert --jobs 1 %.3f s, --jobs 2 %.3f s, ratio %.2f\n' "$one" "$two" "$(ratio "$one" "$two")"

ffmpeg -loglevel error -y -f lavfi -i testsrc2=size=640x360:rate=25:duration=10 \
  -c:v libx264 -preset ultrafast "$work/wide.mp4"
blur='boxblur=luma_radius=min(h\,w)/10:luma_power=3:chroma_radius=min(cw\,ch)/10:chroma_power=1'
t0=$(now)
ff -i "$work/wide.mp4" -lavfi "[0:v]scale=256/81*iw:256/81*ih,$blur[bg];[bg][0:v]overlay=(W-w)/2:(H-h)/2,setsar=1,crop=w=iw*81/256" -vcodec h264 -preset ultrafast -y "$work/strip.mp4"
ff -i "$work/strip.mp4" -vf scale=360:640,setsar=1 -vcodec h264 -preset ultrafast -y "$work/old.mp4"
old=$(elapsed "$t0" "$(now)")
printf '[批量剪辑视频]\nx26=y\n' > "$LANYING_HOME/data/config.ini"
t0=$(now); "$cli" edit --out "$work/new" "$work/wide.mp4" > /dev/null
new=$(elapsed "$t0" "$(now)")
psnr=$(ffmpeg -i "$work/new/wide.mp4" -i "$work/old.mp4" -lavfi psnr -f null - 2>&1 |
  grep -o 'average:[0-9.inf]*' | cut -d: -f2)
printf 'portrait change: two runs %.3f s, one run (whole edit) %.3f s, ratio %.2f (target >= 2.5), PSNR %s dB (target >= 35)\n' \
  "$old" "$new" "$(ratio "$old" "$new")" "$psnr"

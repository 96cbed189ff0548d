# Shared by the benchmark scripts: a scratch run directory, test clips and timing helpers.
# Sourced with the build directory as $1; sets $cli and $work.
build=${1:-build}
cli=$(realpath "$build/src/lanying-cli")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LANYING_HOME="$work/home"
mkdir -p "$LANYING_HOME/data" "$work/src"

# make_clips COUNT SIZE SECONDS: H.264/AAC clips "$work/src/clip N.mp4"
make_clips() {
  for i in $(seq -w 1 "$1"); do
    ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=$2:rate=25:duration=$3" \
      -f lavfi -i "sine=duration=$3" -c:v libx264 -preset ultrafast -c:a aac -shortest \
      "$work/src/clip $i.mp4"
  done
}

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN{print b-a}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{print a/b}'; }
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
ff() { ffmpeg "$@" < /dev/null > /dev/null 2>&1 || true; }

# flip_grey_slow_reference CLIP: the pictures of CLIP greyed, flipped and slowed by 1.5,
# losslessly, into "$work/reference.mkv". The outputs are mp4: the slowed pictures are stamped
# at 25 a second, each shown again where the slowing leaves a gap; the reference is stamped the
# same way, or the comparison would pair pictures of different moments.
flip_grey_slow_reference() {
  ffmpeg -loglevel error -y -i "$1" \
    -vf "lutyuv=u=(maxval+minval)/2:v=(maxval+minval)/2,hflip,setpts=1.5*PTS" \
    -an -c:v libx264 -qp 0 -preset ultrafast -fps_mode cfr -r 25 "$work/reference.mkv"
}

# print_psnr KIND...: the PSNR of "$work/KIND/clip 1.mp4" against the reference, for each KIND.
print_psnr() {
  for kind in "$@"; do
    psnr=$(ffmpeg -i "$work/$kind/clip 1.mp4" -i "$work/reference.mkv" -lavfi psnr -f null - 2>&1 |
      grep -o 'average:[0-9.inf]*' | cut -d: -f2)
    printf '%s: PSNR %s dB against the reference\n' "$kind" "$psnr"
  done
}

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

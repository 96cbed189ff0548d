#!/usr/bin/env bash
# Spreads one batch over several machines with GNU parallel, each running lanying-cli on its
# share of the files. Tried here with two local slots (":" is this machine); with real machines
# list them as --sshlogin user@host1,user@host2 and give them the files on a shared folder.
# usage: bench/parallel_machines.sh [build dir]
set -euo pipefail
source "$(dirname "$0")/common.sh"
command -v parallel > /dev/null || { echo "GNU parallel is not installed (apt-get install parallel)"; exit 0; }
make_clips 8 320x240 2
export cli work
find "$work/src" -name '*.mp4' -print0 |
  parallel -0 --sshlogin 2/: -n 4 "LANYING_HOME=$LANYING_HOME $cli convert --format mkv --out $work/out {}"
ls "$work/out" | wc -l | xargs printf 'outputs: %s of 8\n'

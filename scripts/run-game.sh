#!/usr/bin/env bash
# Starts the game. Until the window arrives this shows what exists: a seeded deal and its melds.
set -euo pipefail
build_dir=${1:-build}
if [ -x "$build_dir/gin-rummy" ]; then
  exec "$build_dir/gin-rummy" "${@:2}"
fi
echo "The window is not built yet; here is what the card rules give today."
seed=$RANDOM
echo "Deal for seed $seed:"
"$build_dir/gin-tool" deal "$seed"
echo "Melds of 7H 8H 9H 7S 7C:"
"$build_dir/gin-tool" melds 7H 8H 9H 7S 7C

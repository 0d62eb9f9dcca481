#!/bin/sh
# Prepares the working folder that `make run` starts VLM in: a copy of the files that ship
# beside the programs. Files already there (the user's own catalogs) are left alone.
set -e
dir="$1"
mkdir -p "$dir"
for f in support/*; do
  [ -f "$f" ] || continue
  name=$(basename "$f")
  [ -e "$dir/$name" ] || cp "$f" "$dir/$name"
done

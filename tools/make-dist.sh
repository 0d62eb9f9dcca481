#!/bin/sh
# Builds the distribution folder that VLMSETUP installs from, and a tar archive of it:
#   VLMSETUP      the installer
#   QZT01XP.BAT   the unpacking script the installer runs
#   KIVORA        the programs (VLMCSV among them) and the sample catalog (a gzip'd tar archive)
#   VLM-DOC       the manual and the order form (a gzip'd tar archive)
#   PELLMONT.HLP  the help file, which the installer copies itself
# Usage: tools/make-dist.sh BUILD-FOLDER DIST-FOLDER (either may be relative to the
# current folder, as `make dist` gives them)
set -e
build=$(cd "$1" && pwd)
dist="$2"
src=$(cd "$(dirname "$0")/.." && pwd)
rm -rf "$dist"
mkdir -p "$dist"
dist=$(cd "$dist" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/prog" "$stage/doc"
for p in VLM VLMOVL VLMMAN VLMCSV; do cp "$build/bin/$p" "$stage/prog/"; done
for f in "$src"/support/*; do
  name=$(basename "$f")
  case "$name" in
    PELLMONT.HLP) ;;
    VLM.DOC|ORDER.FRM) cp "$f" "$stage/doc/" ;;
    *) cp "$f" "$stage/prog/" ;;
  esac
done
(cd "$stage/prog" && tar -czf "$dist/KIVORA" --owner=0 --group=0 *)
(cd "$stage/doc" && tar -czf "$dist/VLM-DOC" --owner=0 --group=0 *)
cp "$build/bin/VLMSETUP" "$dist/"
cp "$src/installer/QZT01XP.BAT" "$dist/"
chmod +x "$dist/QZT01XP.BAT"
cp "$src/support/PELLMONT.HLP" "$dist/"
tar -czf "$dist.tar.gz" -C "$(dirname "$dist")" "$(basename "$dist")"
echo "$dist"

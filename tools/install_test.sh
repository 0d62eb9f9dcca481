#!/bin/sh
# `make install` into a staging folder: the five programs in PREFIX/bin, the help file, the
# sample catalog and the manual in PREFIX/share/kivora.
set -e
build="$1"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /usr/local > /dev/null
fail=0
for f in bin/VLM bin/VLMOVL bin/VLMMAN bin/VLMSETUP bin/VLMCSV share/kivora/PELLMONT.HLP \
  share/kivora/CATALOG.SET share/kivora/CATALOG.DAT share/kivora/VLM.DOC share/kivora/ORDER.FRM; do
  if [ ! -f "$stage/usr/local/$f" ]; then
    echo "missing: $f"
    fail=1
  fi
done
for p in VLM VLMOVL VLMMAN VLMSETUP VLMCSV; do
  [ -x "$stage/usr/local/bin/$p" ] || { echo "not executable: $p"; fail=1; }
done
exit $fail

#!/bin/sh
# Installs the Debian packages the build and the tests need, when any is missing.
set -e
PACKAGES="cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
  libncurses-dev libvterm-dev libchafa-dev libglib2.0-dev \
  clang libclang-rt-14-dev clang-format strace \
  sqlite3 libsqlite3-dev netpbm libdbd-xbase-perl python3 python3-dbfread gdal-bin \
  jlha-utils lhasa cups-daemon cups-client cups-bsd"
missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing

#!/bin/sh
# Unpacks the program archive KIVORA and the documentation archive VLM-DOC of this
# distribution folder into the current folder, where the installer has made the target
# directory. VLMSETUP runs it with two arguments: the distribution folder as a DOS name
# and the target drive ("D:\DIST\" "C:"); the archives are found beside this script.
set -e
here=$(dirname "$0")
tar -xzf "$here/KIVORA"
tar -xzf "$here/VLM-DOC"

#!/bin/sh
# Keeps every include pointing down the layers: platform, then the text helpers, the
# toolbox and the field editors, then the catalog files and the dBase kit, then the
# features, then the program's shell (start-up, key loop, menus) and programs/.
# Tests, test rigs, fuzz targets, benchmarks and tools may reach across; program code may
# not. Prints each include that breaks a rule and exits 1 when there is one.
cd "$(dirname "$0")/.." || exit 2
status=0

# The includes of the program code under a folder: "file:included".
includes() {
  find "$1" \( -name '*.cc' -o -name '*.h' \) ! -name '*_test.cc' ! -name '*_fuzzer.cc' \
    ! -name '*test_rig.h' ! -name '*_test_util.*' ! -path '*/headless/*' \
    ! -path '*/testdata/*' | sort | while read -r f; do
    sed -n 's/^#include "\([^"]*\)".*/\1/p' "$f" | sed "s|^|$f:|"
  done
}

# rule FOLDER DESCRIPTION ALLOWED-PATTERN (an extended regular expression over the
# included path)
rule() {
  bad=$(includes "$1" | grep -Ev ":($3)" || true)
  if [ -n "$bad" ]; then
    echo "$1 may include only $2:"
    echo "$bad" | sed 's/^/  /'
    status=1
  fi
}

# The generic text helpers every layer above the platform may use.
TEXT='frame/text/'
# The program's shell: only programs/ and the shell itself include it.
SHELL_PARTS='frame/(key_loop|startup|main_screen|menu_engine|menu_tree|menu_settings|shell_commands)\.h|programs/'

rule platform "the platform" 'platform/'
rule frame/text "the text helpers" 'frame/text/'
rule frame/toolbox "the platform, the toolbox, the field editors and the text helpers" \
  "platform/|frame/toolbox/|frame/fields/|$TEXT"
rule frame/fields "the platform, the toolbox, the field editors and the text helpers" \
  "platform/|frame/toolbox/|frame/fields/|$TEXT"
rule catalog/files "the platform, the text helpers, the toolbox and the catalog files" \
  'platform/|frame/text/|frame/toolbox/|catalog/files/'
rule index/dbase "the platform and the dBase kit" 'platform/|index/dbase/'
rule viewer "the platform and the viewer (VLMOVL links nothing of VLM)" 'platform/|viewer/'

# The features never include the shell.
for feature in catalog search index report utilities editors desk manual installer; do
  bad=$(includes "$feature" | grep -E ":($SHELL_PARTS)" || true)
  if [ -n "$bad" ]; then
    echo "$feature must not include the program's shell:"
    echo "$bad" | sed 's/^/  /'
    status=1
  fi
done
exit $status

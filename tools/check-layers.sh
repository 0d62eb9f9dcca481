#!/bin/sh
# Keeps every include pointing down the layers: platform, then the text helpers, the
# toolbox and the field editors, then the catalog files, the CSV kit and the dBase kit,
# then the features, then the program's shell (start-up, key loop, menus) and programs/, where the
# whole program state is put together. The libraries follow the same order: no feature's
# library links the shell or the whole state. Tests, test rigs, fuzz targets, benchmarks
# and tools may reach across; program code may not. Prints each include or link that
# breaks a rule and exits 1 when there is one.
cd "$(dirname "$0")/.." || exit 2
status=0

# The includes of the program code under a folder: "file:included".
includes() {
  find "$@" \( -name '*.cc' -o -name '*.h' \) ! -name '*_test.cc' ! -name '*_test_driver.cc' ! -name '*_fuzzer.cc' \
    ! -name '*test_rig.h' ! -name '*_test_util.*' ! -path '*/headless/*' \
    ! -path '*/testdata/*' | sort | while read -r f; do
    sed -n 's/^#include "\([^"]*\)".*/\1/p' "$f" | sed "s|^|$f:|"
  done
}

# rule FOLDER DESCRIPTION ALLOWED-PATTERN (an extended regular expression over the
# included path)
rule() {
  # shellcheck disable=SC2086 # a rule may name several files
  bad=$(includes $1 | grep -Ev ":($3)" || true)
  if [ -n "$bad" ]; then
    echo "${4:-$1} may include only $2:"
    echo "$bad" | sed 's/^/  /'
    status=1
  fi
}

# The generic text helpers every layer above the platform may use.
TEXT='frame/text/'
# The program's shell: only programs/ and the shell itself include it.
SHELL_PARTS='frame/(key_loop|startup|main_screen|menu_tree|menu_settings|shell_commands|help_file|shell_context)\.h|programs/'

rule platform "the platform" 'platform/'
rule frame/text "the text helpers" 'frame/text/'
rule frame/state "the platform and the shared state" 'platform/|frame/state/'
rule frame/toolbox "the platform, the toolbox, the field editors and the text helpers" \
  "platform/|frame/toolbox/|frame/fields/|$TEXT"
rule frame/fields "the platform, the toolbox, the field editors and the text helpers" \
  "platform/|frame/toolbox/|frame/fields/|$TEXT"
rule catalog/files "the platform, the text helpers, the toolbox and the catalog files" \
  'platform/|frame/text/|frame/toolbox/|catalog/files/'
rule index/dbase "the platform and the dBase kit" 'platform/|index/dbase/'
rule catalog/csv "the platform, the text helpers and the CSV kit" 'platform/|frame/text/|catalog/csv/'
rule viewer "the platform and the viewer (VLMOVL links nothing of VLM)" 'platform/|viewer/'

# The screens every feature shares (the main screen's rows, the waits, the menu geometry)
# never include the shell or a feature.
SCREEN_PARTS='screen_context|help_text|menu_engine|printer_trap|screen_rows|screen_setup'
rule "$(ls frame/*.h frame/*.cc | grep -E "^frame/($SCREEN_PARTS)\.(h|cc)$" | tr '\n' ' ')" \
  "the platform, the text helpers, the toolbox, the frame's state and each other" \
  "platform/|frame/text/|frame/toolbox/|frame/fields/|frame/state/|frame/($SCREEN_PARTS)\.h" "the screen parts of frame/"

# The shell reaches the features only through the hooks the main module wires: it
# includes nothing of theirs.
rule "$(ls frame/*.h frame/*.cc | grep -E "^frame/(key_loop|startup|main_screen|menu_tree|menu_settings|shell_commands|help_file|shell_context|settings_file)\.(h|cc)$" | tr '\n' ' ')" \
  "the platform, the lower layers and the frame" 'platform/|frame/|catalog/files/' "the shell of frame/"

# Only platform/ talks to the host: program code elsewhere includes no system header of
# files, folders, processes, signals or the clock, so the tests' full disks, faults and
# clocks reach every use of them.
OS_HEADERS='<(filesystem|unistd\.h|fcntl\.h|dirent\.h|signal\.h|ctime|time\.h|chrono|pty\.h|termios\.h|poll\.h|sys/[a-z_]+\.h)>'
for part in frame catalog search index report utilities editors desk viewer manual installer programs; do
  bad=$(find "$part" \( -name '*.cc' -o -name '*.h' \) ! -name '*_test.cc' ! -name '*_test_driver.cc' \
    ! -name '*fuzz*' ! -name '*test_rig.h' ! -name '*_test_util.*' ! -path '*/testdata/*' | sort | xargs grep -HE "^#include $OS_HEADERS" || true)
  if [ -n "$bad" ]; then
    echo "$part must reach the host through platform/:"
    echo "$bad" | sed 's/^/  /'
    status=1
  fi
done

# Folders of program code: the folder of each include, "from to", once each.
folderEdges() {
  includes platform frame catalog search index report utilities editors desk viewer manual installer programs |
    while IFS=: read -r file included; do
      from=$(dirname "$file")
      to=$(dirname "$included")
      [ "$from" != "$to" ] && echo "$from $to"
    done | sort -u
}
EDGES=$(folderEdges)

# No two folders include each other, however far round.
loop=$(echo "$EDGES" | tsort 2>&1 >/dev/null || true)
if [ -n "$loop" ]; then
  echo "the folders include each other in a loop:"
  echo "$loop" | sed 's/^/  /'
  status=1
fi

# A feature includes another feature only where this list says so: the entry screen uses the
# problem report, the macros, the memo editor, the indexes and the colour settings; the
# searches the entry screen, the problem report and the indexes; the report output the entry screen's context, the walks' outputs
# it implements, and the title prompt and floppy backup of the utilities; the catalog utilities the indexes.
FEATURES='catalog|editors|search|index|index/sort|report|utilities|desk|viewer|manual|installer'
DECLARED='catalog desk
catalog editors
catalog index
catalog utilities
index desk
index/sort index
report catalog
report search
report utilities
search catalog
search desk
search index
utilities index
installer manual'
bad=$(echo "$EDGES" | grep -E "^($FEATURES) ($FEATURES)$" | grep -vxF "$DECLARED" || true)
if [ -n "$bad" ]; then
  echo "features may include each other only as tools/check-layers.sh declares; not declared:"
  echo "$bad" | sed 's/ / -> /; s/^/  /'
  status=1
fi

# Program code never builds on what the tests use.
for part in platform frame catalog search index report utilities editors desk viewer manual installer programs; do
  bad=$(includes "$part" | grep -E ":tests/" || true)
  if [ -n "$bad" ]; then
    echo "$part must not include test support:"
    echo "$bad" | sed 's/^/  /'
    status=1
  fi
done

# The features never include the shell.
for feature in catalog search index report utilities editors desk manual installer; do
  bad=$(includes "$feature" | grep -E ":($SHELL_PARTS)" || true)
  if [ -n "$bad" ]; then
    echo "$feature must not include the program's shell:"
    echo "$bad" | sed 's/^/  /'
    status=1
  fi
done
# Nor do their libraries link it: no library of a feature links the shell (frame,
# frame_startup) or the whole program state (program_state). Tests, benchmarks and the
# tools that drive a feature may.
for feature in catalog search index report utilities editors desk manual installer viewer; do
  bad=$(find "$feature" -name CMakeLists.txt | while read -r f; do
    tr '\n' ' ' <"$f" | grep -oE 'target_link_libraries\([^)]*\)' |
      grep -vE '^target_link_libraries\([a-z_]*(_test|_bench|_fuzzer|_print)[ )]' |
      grep -E ' (frame|frame_startup|program_state)( |\))' | sed "s|^|$f: |"
  done)
  if [ -n "$bad" ]; then
    echo "$feature must not link the program's shell:"
    echo "$bad" | sed 's/^/  /'
    status=1
  fi
done
exit $status

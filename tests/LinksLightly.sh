#!/bin/sh
# The pupil's window loads neither Qt PrintSupport nor SQLite before its
# first frame: the program does not link them, and its modules do, each
# beside it as the program looks for them.
#   LinksLightly.sh DRIMO PRINTING_MODULE RECORD_MODULE
set -u
drimo="$1"
printing="$2"
record="$3"
status=0
libraries="$(ldd "$drimo")" || { echo "ldd cannot read $drimo"; exit 1; }
for library in libQt6PrintSupport libsqlite3; do
  if echo "$libraries" | grep -q "$library"; then
    echo "drimo loads $library at start-up:"
    echo "$libraries" | grep "$library"
    status=1
  fi
done
check_module() {
  [ "$(dirname "$1")" = "$(dirname "$drimo")" ] || { echo "$1 is not beside drimo"; status=1; }
  ldd "$1" | grep -q "$2" || { echo "$1 does not link $2"; status=1; }
  if ldd "$1" | grep -q "not found"; then
    echo "$1 misses a library:"
    ldd "$1" | grep "not found"
    status=1
  fi
}
check_module "$printing" libQt6PrintSupport
check_module "$record" libsqlite3
[ "$status" -eq 0 ] && echo "drimo links neither Qt PrintSupport nor SQLite; its modules do"
exit "$status"

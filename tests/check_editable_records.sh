#!/usr/bin/env bash
# A record that other parts only read has a writer's accessor, Editable<Name>(), declared
# in a header of the folder that owns it (core::EditableSettings(),
# compile::EditableTargets()...). Only the files of that folder may name it; a test
# setting up a case may too, as tests are not under src/. Prints every other use and
# fails; also fails when it finds no such accessor at all, as it then checks nothing.
# usage: check_editable_records.sh SRC
set -euo pipefail
cd "$1"
found=0
status=0
while read -r header name; do
  found=1
  owner=${header%%/*}
  while IFS= read -r use; do
    echo "${use%%:*}:$(cut -d: -f2 <<<"$use"): $name() belongs to $owner/ ($header)"
    status=1
  done < <(grep -rnE "\\b$name\\(" . | sed 's|^\./||' | grep -v "^$owner/" | sort -t: -k1,1 -k2,2n || true)
done < <(grep -rEo --include='*.h' '&[[:space:]]*Editable[A-Za-z0-9_]*\(\);' . |
           sed -E 's|^\./([^:]+):.*(Editable[A-Za-z0-9_]*)\(\);$|\1 \2|' | sort)
if [ "$found" = 0 ]; then
  echo "no Editable accessor is declared under $1"
  exit 2
fi
exit "$status"

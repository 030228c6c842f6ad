#!/bin/sh
# Counts the program's mutable state: every variable of static or thread storage that
# src/ defines and that is not const (namespace-scope variables, function-local statics,
# static data members; a pointer to const counts, as the pointer itself can change).
# Each definition counts once, however many files include it or templates instantiate it.
# Constants (const, constexpr) are not state and are not counted.
#
# The compiler front end reads each file as the build compiles it (compile_commands.json
# of a configured build folder); the Win32 files, which only the cross-compiler sees, are
# read with its headers. A file that does not parse stops the count.
#
# Needs clang-query (Debian: clang-tools) and a configured build folder; --list also
# prints each variable's line. JOBS=n runs n front ends at once (default 4).
# usage: scripts/count_state.sh [--list] [build-folder]   (default build folder: out/test)
set -eu

list=0
if [ "${1:-}" = "--list" ]; then
    list=1
    shift
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/out/test"}
jobs=${JOBS:-4}
database="$build/compile_commands.json"
if [ ! -f "$database" ]; then
    echo "count_state: $database is missing; configure the build first" >&2
    exit 2
fi
command -v clang-query >/dev/null || { echo "count_state: clang-query is missing" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

matcher='match varDecl(hasGlobalStorage(), isDefinition(), unless(hasType(isConstQualified())), unless(isExpansionInSystemHeader()))'

# The build's own files under src/, once each.
sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$database" | grep "^$root/src/" | sort -u > "$work/built"
# The Win32 sources, which the build never compiles. Any other file missing from the
# build's list means the build folder is out of date.
find "$root/src/platform/windows" -name '*.cpp' | sort > "$work/windows"
comm -13 "$work/built" "$work/windows" > "$work/cross"
find "$root/src" -name '*.cpp' | grep -v "^$root/src/platform/windows/" | sort | comm -13 "$work/built" - > "$work/stale"
if [ -s "$work/stale" ]; then
    echo "count_state: not in $database (configure again):" >&2
    cat "$work/stale" >&2
    exit 2
fi

mingw_includes() {
    echo | i686-w64-mingw32-g++ -std=c++20 -E -x c++ - -v 2>&1 |
        sed -n '/#include <...> search starts here/,/End of search list/p' | sed -n 's/^ /-isystem /p' | tr '\n' ' '
}

# Prints the locations of the matches, or fails with the parse errors.
extract() {
    if grep -q ' error: ' "$1"; then
        echo "count_state: parse errors:" >&2
        grep ' error: ' "$1" >&2
        return 1
    fi
    sed -n 's/^\(.*\):\([0-9]*\):[0-9]*: note: "root" binds here$/\1:\2/p' "$1"
}

# The build's compiler is GCC: its own headers (the Objective-C runtime's) come after
# the front end's.
gcc_include=$(gcc -print-file-name=include)
export build matcher work gcc_include
xargs -P "$jobs" -n 1 sh -c 'clang-query -p "$build" "$1" --extra-arg=-idirafter"$gcc_include" -c "set output diag" -c "$matcher" \
    > "$work/$(echo "$1" | tr / _).out" 2>&1 || true' query < "$work/built"
: > "$work/found"
while read -r file; do
    extract "$work/$(echo "$file" | tr / _).out" >> "$work/found"
done < "$work/built"

if [ -s "$work/cross" ]; then
    command -v i686-w64-mingw32-g++ >/dev/null || { echo "count_state: i686-w64-mingw32-g++ is missing" >&2; exit 2; }
    includes=$(mingw_includes)
    while read -r file; do
        # shellcheck disable=SC2086
        clang-query "$file" -c 'set output diag' -c "$matcher" -- --target=i686-w64-mingw32 -std=c++20 \
            -nostdinc -nostdinc++ $includes -I"$root/src" > "$work/out" 2>&1 || true
        extract "$work/out" >> "$work/found"
    done < "$work/cross"
fi

# Locations relative to src/, once each, then counted by the folder right under src/.
sed -e "s|^$root/||" "$work/found" | grep '^src/' | while IFS=: read -r path line; do
    printf '%s:%s\n' "$(realpath --relative-to="$root" -m "$root/$path")" "$line"
done | sort -u -t: -k1,1 -k2,2n > "$work/unique"

if [ "$list" = 1 ]; then
    while IFS=: read -r path line; do
        printf '%s:%s: %s\n' "$path" "$line" "$(sed -n "${line}p" "$root/$path" | sed 's/^ *//')"
    done < "$work/unique"
    echo
fi
awk -F: '{ n = split($1, part, "/"); folder = (n > 2) ? part[2] : part[n]; count[folder]++; total++ }
    END { for (f in count) printf "%-16s %d\n", f, count[f] | "sort"; close("sort"); printf "%-16s %d\n", "total", total }' \
    "$work/unique"

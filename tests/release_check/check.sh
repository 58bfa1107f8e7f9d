#!/usr/bin/env bash
# scripts/release_check.py over a build folder written here: a Debug build (flags -g) of two units,
# one clean, one with a warning that only an optimised build gives. Compiled as the build folder
# compiles them, with -Werror, both pass; the check compiles them as Release and must fail on the
# second alone, naming it with the compiler's words, write no object, and take only the units named.
#   check.sh <release_check.py> <fixture folder> <C++ compiler>
set -uo pipefail
script=$1
fixtures=$2
compiler=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/CMakeCache.txt" <<CACHE
CMAKE_BUILD_TYPE:STRING=Debug
CMAKE_CXX_FLAGS_DEBUG:STRING=-g
CMAKE_CXX_FLAGS_RELEASE:STRING=-O3 -DNDEBUG
CACHE
own_flags="-std=c++20 -Wall -Wextra -g"
entry() {
  printf '{"directory": "%s", "command": "%s %s -o %s -MD -MT %s -MF %s -c %s", "file": "%s"}' \
    "$work" "$compiler" "$own_flags" "$work/$1.o" "$work/$1.o" "$work/$1.d" "$fixtures/$1.cpp" "$fixtures/$1.cpp"
}
printf '[%s,\n%s]\n' "$(entry clean_unit)" "$(entry release_only_warning)" >"$work/compile_commands.json"

for unit in clean_unit release_only_warning; do
  # shellcheck disable=SC2086
  "$compiler" $own_flags -Werror -c "$fixtures/$unit.cpp" -o /dev/null \
    || fail "$unit warns already as the build folder compiles it: the fixture shows nothing"
done

# units named | status | the summary's start | the unit named as failed ("" none)
cases=(
  "|1|1 of 2 translation units|release_only_warning.cpp"
  "clean_unit|0|1 of 1 translation units|"
  "release_only|1|0 of 1 translation units|release_only_warning.cpp"
)
for c in "${cases[@]}"; do
  IFS='|' read -r named status summary failed <<<"$c"
  # shellcheck disable=SC2086
  out=$(python3 "$script" "$work" 2 $named 2>&1)
  got=$?
  [ "$got" -eq "$status" ] || fail "units '$named': status $got, not $status: $out"
  grep -q "^$summary compile as Release without a warning" <<<"$out" || fail "units '$named': no summary '$summary': $out"
  if [ -n "$failed" ]; then
    grep -qx "FAILED: $fixtures/$failed" <<<"$out" || fail "units '$named': $failed is not named: $out"
    grep -q "Werror=restrict" <<<"$out" || fail "units '$named': the compiler's words are not given: $out"
  fi
  grep -q "FAILED: .*clean_unit" <<<"$out" && fail "units '$named': the clean unit is named: $out"
  ls "$work"/*.o "$work"/*.d >/dev/null 2>&1 && fail "units '$named': an object or dependency file was written"
done
echo "release check: the Release-only warning is found, and only there"

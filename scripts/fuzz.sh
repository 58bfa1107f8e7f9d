#!/usr/bin/env bash
# Fuzzes the readers of untrusted input: builds the libFuzzer targets with clang into build-fuzz/
# (every library they reach instrumented, with AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each one from its seed corpus kept in the repository, for the given number of seconds.
#
#   scripts/fuzz.sh [seconds per target, default 60]
#
# Prints each target's final coverage. Ends non-zero when a target finds a crash (or a leak, a hang,
# undefined behaviour), after printing the path of the input that reproduces it; replay it with
#   build-fuzz/bin/<target> <path>
# FUZZ_TARGETS="fuzz_afm fuzz_jpeg_header" runs a subset; FUZZ_BUILD_JOBS sets the compile jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [seconds per target]" >&2
  exit 2
fi

# Everything the normal build needs (Qt, the AFM files in deps/), then clang and the libFuzzer
# runtime, which Debian ships apart from the compiler.
bash scripts/deps.sh
FUZZ_PKGS=(clang libclang-rt-dev)
missing=()
for p in "${FUZZ_PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
runtime=$(clang++ -print-runtime-dir)
if ! ls "$runtime"/libclang_rt.fuzzer*.a >/dev/null 2>&1; then
  echo "fuzz.sh: the libFuzzer runtime is missing from $runtime" >&2
  exit 1
fi

build="build-fuzz"
nproc_=$(nproc)
jobs=${FUZZ_BUILD_JOBS:-$((nproc_ < 4 ? nproc_ : 4))}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DOMBRIX_FUZZ=ON \
  "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$jobs" --target ombrix_fuzz

# The AFM seeds are the fourteen standard metrics files of deps/, taken at run time.
afm_seeds="$build/fuzz/afm-seeds"
mkdir -p "$afm_seeds"
cp deps/ruby-prawn/usr/share/ruby-prawn/fonts/*.afm "$afm_seeds"/

# target | dictionary (or -) | seed folders
TARGETS=(
  "fuzz_board_file|tests/core_board/fuzz/board.dict|tests/core_board/fuzz/corpus"
  "fuzz_ini_file|-|tests/core_settings/fuzz/corpus"
  "fuzz_afm|-|tests/pdf/fuzz/corpus/afm $afm_seeds"
  "fuzz_jpeg_header|-|tests/pdf/fuzz/corpus/jpeg"
  "fuzz_line_splitter|-|tests/import/fuzz/corpus"
  "fuzz_mail_headers|-|tests/mail/fuzz/corpus"
  "fuzz_workbook_reader|-|tests/office/fuzz/corpus"
)
wanted=${FUZZ_TARGETS:-}

# The settings target saves a file twice per input, and every save is flushed to the disk: on a
# memory file system the flush does not set the pace.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=0
summary=()
for entry in "${TARGETS[@]}"; do
  IFS='|' read -r name dict seeds <<<"$entry"
  if [ -n "$wanted" ] && ! [[ " $wanted " == *" $name "* ]]; then
    continue
  fi
  work="$build/fuzz/$name"
  mkdir -p "$work/corpus" "$work/crashes"
  log="$work/last-run.log"
  args=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$work/crashes/")
  [ "$dict" != "-" ] && args+=(-dict="$dict")
  echo "== $name: ${seconds} s (log: $log)"
  rc=0
  # shellcheck disable=SC2086 # the seed folders are a list
  "$build/bin/$name" "${args[@]}" "$work/corpus" $seeds >"$log" 2>&1 || rc=$?
  final=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  cov=$(grep -oE 'cov: [0-9]+' <<<"$final" | grep -oE '[0-9]+' || echo "?")
  ft=$(grep -oE 'ft: [0-9]+' <<<"$final" | grep -oE '[0-9]+' || echo "?")
  runs=$(grep -oE '^stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$' || grep -oE '^#[0-9]+' <<<"$final" | tr -d '#' || echo "?")
  if [ "$rc" -eq 0 ]; then
    line="$name: coverage $cov, features $ft, runs $runs, no crash"
  else
    failed=1
    repro=$(grep -oE '(Test unit written to|written to) [^ ]+' "$log" | tail -n 1 | awk '{print $NF}' || true)
    line="$name: FAILED (exit $rc) at coverage $cov after $runs runs; reproducer: ${repro:-see $log}"
    grep -E '^(SUMMARY|==[0-9]+==ERROR)|runtime error' "$log" | head -n 5 || true
  fi
  echo "$line"
  summary+=("$line")
done

echo "== Final coverage"
printf '%s\n' "${summary[@]}"
exit "$failed"

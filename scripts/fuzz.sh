#!/usr/bin/env bash
# Fuzzes the readers of untrusted input: builds the libFuzzer targets with clang into build-fuzz/
# (every library they reach instrumented, with AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each one from its seed corpus kept in the repository, for the given number of seconds.
#
#   scripts/fuzz.sh [seconds per target, default 60]
#
# Prints each target's final coverage, its runs and its rate. Ends non-zero when a target finds a
# crash (or a leak, a hang, undefined behaviour), after printing the path of the input that
# reproduces it; replay it with
#   build-fuzz/bin/<target> <path>
# A crash in a child process that a reader starts (the .xls reader runs its library in one) is a
# finding too: libFuzzer writes its input into the target's crashes/ folder without stopping, and
# every file written there during the run fails the target.
# Targets slower than 100,000 runs in 300 seconds are named with their rate.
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
bash scripts/deps.sh --test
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

# target | dictionary (or -) | seed folders [| libFuzzer options of the target]
# The text import builds and writes back a whole new visagerie per input: a file of a few dozen
# lines already reaches every way a line is cut, a longer one only slows the runs.
TARGETS=(
  "fuzz_board_file|tests/core_board/fuzz/board.dict|tests/core_board/fuzz/corpus"
  "fuzz_xml_long_values|tests/core_board/fuzz/long-values.dict|tests/core_board/fuzz/long-values-corpus"
  "fuzz_ini_file|-|tests/core_settings/fuzz/corpus"
  "fuzz_afm|-|tests/pdf/fuzz/corpus/afm $afm_seeds"
  "fuzz_jpeg_header|-|tests/pdf/fuzz/corpus/jpeg"
  "fuzz_line_splitter|-|tests/import/fuzz/corpus"
  "fuzz_mail_headers|-|tests/mail/fuzz/corpus"
  "fuzz_workbook_reader|-|tests/office/fuzz/corpus"
  "fuzz_picture|-|tests/photo/fuzz/corpus tests/pdf/fuzz/corpus/jpeg"
  "fuzz_orgchart_nodes|tests/core_board/fuzz/board.dict|tests/orgchart/fuzz/corpus tests/core_board/fuzz/corpus"
  "fuzz_output_settings|tests/core_board/fuzz/board.dict|tests/core_board/data tests/core_board/fuzz/corpus"
  "fuzz_text_import|-|tests/import/fuzz/corpus|-max_len=1024"
  "fuzz_web_escaping|-|tests/web/fuzz/corpus"
  "fuzz_version_file|-|tests/services/fuzz/corpus"
)
wanted=${FUZZ_TARGETS:-}

# The settings target saves a file twice per input, and every save is flushed to the disk: on a
# memory file system the flush does not set the pace.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
# intercept_tls_get_addr=0: see scripts/sanitize.sh (the leak checker's tracer and run-time loaded TLS).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}
# Leaks inside system libraries (fontconfig's caches, which the drawing targets fill) are the
# sanitizer run's suppressions; our own code has none.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=0
summary=()
slow=()
# 100,000 runs in 300 seconds.
min_rate_num=1000
min_rate_den=3
for entry in "${TARGETS[@]}"; do
  IFS='|' read -r name dict seeds options <<<"$entry"
  if [ -n "$wanted" ] && ! [[ " $wanted " == *" $name "* ]]; then
    continue
  fi
  work="$build/fuzz/$name"
  mkdir -p "$work/corpus" "$work/crashes"
  log="$work/last-run.log"
  stamp="$work/.run-start"
  : >"$stamp"
  args=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$work/crashes/")
  [ "$dict" != "-" ] && args+=(-dict="$dict")
  # shellcheck disable=SC2206 # the options are a list
  [ -n "$options" ] && args+=($options)
  echo "== $name: ${seconds} s (log: $log)"
  rc=0
  # shellcheck disable=SC2086 # the seed folders are a list
  "$build/bin/$name" "${args[@]}" "$work/corpus" $seeds >"$log" 2>&1 || rc=$?
  final=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  cov=$(grep -oE 'cov: [0-9]+' <<<"$final" | grep -oE '[0-9]+' || echo "?")
  ft=$(grep -oE 'ft: [0-9]+' <<<"$final" | grep -oE '[0-9]+' || echo "?")
  runs=$(grep -oE '^stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$' || grep -oE '^#[0-9]+' <<<"$final" | tr -d '#' || echo "?")
  took=$(grep -oE '^Done [0-9]+ runs in [0-9]+ second' "$log" | grep -oE '[0-9]+ second' | grep -oE '[0-9]+' || echo "?")
  rate="?"
  if [[ "$runs" =~ ^[0-9]+$ ]]; then
    rate=$((runs / seconds))
  fi
  # Crash files written during this run, by the target itself or by a child process of it (not the
  # slow-unit files, which only name inputs slower than ten seconds).
  mapfile -t crashes < <(find "$work/crashes" -type f -newer "$stamp" \( -name 'crash-*' -o -name 'leak-*' \
                           -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
  if [ "$rc" -eq 0 ] && [ ${#crashes[@]} -eq 0 ] && [[ "$took" =~ ^[0-9]+$ ]] && [ "$took" -ge "$seconds" ]; then
    line="$name: coverage $cov, features $ft, runs $runs ($rate/s), no crash"
  elif [ "$rc" -eq 0 ] && [ ${#crashes[@]} -eq 0 ]; then
    failed=1
    line="$name: FAILED: stopped after ${took} s of ${seconds} s ($runs runs); see $log"
  else
    failed=1
    repro=$(grep -oE '(Test unit written to|written to) [^ ]+' "$log" | tail -n 1 | awk '{print $NF}' || true)
    if [ "$rc" -eq 0 ]; then
      line="$name: FAILED: ${#crashes[@]} crash file(s) of child processes after $runs runs; first: ${crashes[0]}"
    else
      line="$name: FAILED (exit $rc) at coverage $cov after $runs runs, ${#crashes[@]} crash file(s); reproducer: ${repro:-see $log}"
    fi
    grep -E '^(SUMMARY|==[0-9]+==ERROR)|runtime error' "$log" | head -n 5 || true
  fi
  if [[ "$runs" =~ ^[0-9]+$ ]] && [ $((runs * min_rate_den)) -lt $((seconds * min_rate_num)) ]; then
    slow+=("$name: $rate runs/s, under 100,000 runs in 300 s")
  fi
  echo "$line"
  summary+=("$line")
done

echo "== Final coverage"
printf '%s\n' "${summary[@]}"
if [ ${#slow[@]} -gt 0 ]; then
  echo "== Slow targets"
  printf '%s\n' "${slow[@]}"
fi
exit "$failed"

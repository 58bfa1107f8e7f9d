#!/usr/bin/env bash
# Configures and builds Ombrix into build/.
#   bash scripts/build.sh            everything: the program, its tests, benches and tools
#   bash scripts/build.sh ombrix     only the named targets (ombrix: the program and its folder)
# OMBRIX_JOBS sets the number of parallel jobs (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
# Files the build writes stay readable by every user: run.sh may start the program as the user
# who called sudo, from a build folder owned by root.
umask 022
werror=OFF
[ "${CI:-}" = true ] && werror=ON # CI keeps the build free of compiler warnings
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_WERROR="$werror" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j"${OMBRIX_JOBS:-$(nproc)}" "${targets[@]}"

#!/usr/bin/env python3
"""Compiles the translation units of a CMake build folder as its Release build would, warnings as
errors, into /dev/null (scripts/release-check.sh runs it over build/).

    release_check.py <build folder> <jobs> [FILE...]

Each unit's command is the build folder's own (compile_commands.json), the flags of the folder's
build type (CMakeCache.txt) replaced by the Release ones and -Werror added; its object and its
dependency file are not written. With FILE, only the units whose path holds one of them. The units
that fail are printed with the compiler's words; the status is 1 when one fails."""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import time

build, jobs, only = sys.argv[1], int(sys.argv[2]), sys.argv[3:]

def cache(name):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            m = re.match(re.escape(name) + r"(:[A-Z]+)?=(.*)$", line.rstrip("\n"))
            if m:
                return m.group(2)
    return ""

build_type = cache("CMAKE_BUILD_TYPE").upper()
own = set(shlex.split(cache("CMAKE_CXX_FLAGS_" + build_type))) if build_type else set()
release = shlex.split(cache("CMAKE_CXX_FLAGS_RELEASE") or "-O3 -DNDEBUG")

def release_command(entry):
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    if os.path.basename(words[0]) == "ccache":
        words = words[1:]
    out, skip = [words[0]] + release + ["-Werror"], False
    for i, w in enumerate(words[1:], 1):
        if skip:
            skip = False
        elif w in own or w in ("-MD", "-MMD"):
            continue
        elif w in ("-MF", "-MT", "-MQ"):
            skip = True
        elif w == "-o":
            out += ["-o", os.devnull]
            skip = True
        else:
            out.append(w)
    return out

with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
    entries = [e for e in json.load(f) if e["file"].endswith(".cpp")]
if only:
    entries = [e for e in entries if any(o in e["file"] for o in only)]

def compile_one(entry):
    r = subprocess.run(release_command(entry), cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], r.returncode, r.stdout + r.stderr

start, failed = time.monotonic(), []
with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
    for path, status, words in pool.map(compile_one, entries):
        if status != 0:
            failed.append(path)
            print(f"FAILED: {path}\n{words}", flush=True)
minutes = (time.monotonic() - start) / 60
print(f"{len(entries) - len(failed)} of {len(entries)} translation units compile as Release without a warning "
      f"({jobs} jobs, {minutes:.1f} min)")
sys.exit(1 if failed else 0)

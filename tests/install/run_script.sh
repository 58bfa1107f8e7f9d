#!/usr/bin/env bash
# scripts/run.sh as a person starts it, with its installing and building replaced by shims that
# note what ran: as root without sudo (su, a root login) it builds but never starts the program,
# and says how to start it as a user; as a user it builds and starts it; through sudo it starts it
# as the user who called sudo (runuser), never as root.
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

repo=$work/repo
mkdir -p "$repo/scripts" "$repo/build/bin" "$work/shims"
cp "$source_dir/scripts/run.sh" "$repo/scripts/run.sh"
log=$work/log
cat >"$repo/scripts/deps.sh" <<SH
echo "deps \$*" >>"$log"
SH
cat >"$repo/scripts/build.sh" <<SH
echo "build \$*" >>"$log"
SH
cat >"$repo/build/bin/ombrix" <<SH
#!/bin/sh
echo "ombrix started as uid \$(id -u)" >>"$log"
SH
chmod +x "$repo/build/bin/ombrix"
# The shims of the commands that say who runs: `id -u` answers $FAKE_UID; runuser notes its user and
# runs the command as it is (no user switch is needed to see what would run).
cat >"$work/shims/id" <<'SH'
#!/bin/sh
if [ "$1" = -u ]; then echo "${FAKE_UID:-0}"; else /usr/bin/id "$@"; fi
SH
cat >"$work/shims/runuser" <<SH
#!/bin/sh
echo "runuser \$*" >>"$log"
while [ "\$1" != -- ]; do shift; done
shift
exec "\$@"
SH
cat >"$work/shims/getent" <<'SH'
#!/bin/sh
echo "anne:x:1000:1000::/tmp:/bin/sh"
SH
chmod +x "$work/shims/"*
run() { : >"$log"; PATH="$work/shims:$PATH" "$@" bash "$repo/scripts/run.sh" >"$work/out" 2>&1; echo $? >"$work/rc"; }

# 1. As root, without sudo.
run env -u SUDO_USER FAKE_UID=0
[ "$(cat "$work/rc")" = 0 ] || fail "run.sh as root without sudo ended with $(cat "$work/rc"): $(cat "$work/out")"
grep -qx "deps --run" "$log" || fail "the packages were not installed: $(cat "$log")"
grep -qx "build ombrix" "$log" || fail "the program was not built: $(cat "$log")"
grep -q "ombrix started" "$log" && fail "the program was started as root: $(cat "$log")"
grep -q "not started as root" "$work/out" || fail "no word on how to start it: $(cat "$work/out")"
grep -qF "$repo/build/bin/ombrix" "$work/out" || fail "the program's path is not given: $(cat "$work/out")"
# sudo to root itself counts as root.
run env SUDO_USER=root FAKE_UID=0
grep -q "ombrix started" "$log" && fail "the program was started as root through 'sudo -u root': $(cat "$log")"

# 2. As a user: built and started, as that user.
run env -u SUDO_USER FAKE_UID=1000
grep -qx "build ombrix" "$log" || fail "the program was not built for a user: $(cat "$log")"
grep -q "ombrix started" "$log" || fail "the program was not started for a user: $(cat "$work/out")"

# 3. Through sudo: started through runuser as the calling user.
run env SUDO_USER=anne FAKE_UID=0
grep -q "^runuser -u anne -- .*$repo/build/bin/ombrix" "$log" || fail "not started as anne through sudo: $(cat "$log") $(cat "$work/out")"
echo "run.sh: root without sudo builds only; a user and sudo start the program as the user"

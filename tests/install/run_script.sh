#!/usr/bin/env bash
# scripts/run.sh as a person starts it, with its installing and building replaced by shims that
# note what ran: as root without sudo (su, a root login) it builds but never starts the program,
# and says how to start it as a user; as a user it builds and starts it; through sudo it starts it
# as the user who called sudo (runuser), never as root. Started as root without sudo, it gives the
# advice to move the repository only when the user who will start the program (the repository's
# owner) cannot reach it: a repository in its owner's closed home is fine. As a user without root,
# the real deps.sh installs nothing and names the missing packages with the command for root.
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

repo=$work/repo
mkdir -p "$repo/scripts" "$repo/build/bin/Fonts" "$work/shims"
: >"$repo/build/bin/Fonts/Helvetica.afm"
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
# FAKE_UNREACHABLE: the user cannot reach the program (its test fails).
[ -n "\${FAKE_UNREACHABLE:-}" ] && [ "\$1" = test ] && exit 1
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
# Through sudo for a user who cannot reach the program: the advice is to move the repository, never
# to start the program as root.
run env SUDO_USER=anne FAKE_UID=0 FAKE_UNREACHABLE=1
[ "$(cat "$work/rc")" != 0 ] || fail "run.sh through sudo ended with 0 for a program anne cannot reach: $(cat "$work/out")"
grep -q "ombrix started" "$log" && fail "the program was started for a user who cannot reach it: $(cat "$log")"
grep -q "move the repository to a folder anne can read" "$work/out" || fail "no advice to move it: $(cat "$work/out")"
grep -qiE "start [^ ]+ as root" "$work/out" && fail "run.sh advises starting the program as root: $(cat "$work/out")"

# 4. As a user without root, with the real deps.sh: its package queries and downloads answered by
# shims (dpkg-query knows every package but those of $FAKE_MISSING; apt-get notes its arguments
# and downloads a package unless $FAKE_NO_DOWNLOAD is set; dpkg-deb -x lays out the font metrics).
cp "$source_dir/scripts/deps.sh" "$repo/scripts/deps.sh"
cat >"$work/shims/dpkg-query" <<'SH'
#!/bin/sh
for p in $FAKE_MISSING; do [ "$p" = "$3" ] && exit 1; done
printf 'install ok installed'
SH
cat >"$work/shims/apt-get" <<SH
#!/bin/sh
echo "apt-get \$*" >>"$log"
if [ "\$1" = download ]; then
  [ -n "\${FAKE_NO_DOWNLOAD:-}" ] && { echo "E: Can't select candidate version from package \$2 as it has no candidate" >&2; exit 100; }
  : >"\$2_1.0_all.deb"
fi
SH
cat >"$work/shims/dpkg-deb" <<SH
#!/bin/sh
echo "dpkg-deb \$*" >>"$log"
mkdir -p "\$3/usr/share/ruby-prawn/fonts" && : >"\$3/usr/share/ruby-prawn/fonts/Helvetica.afm"
SH
chmod +x "$work/shims/"*
afm=$repo/deps/ruby-prawn/usr/share/ruby-prawn/fonts/Helvetica.afm

# Everything there: nothing is installed or updated, the program is built and started.
mkdir -p "$(dirname "$afm")" && : >"$afm"
run env -u SUDO_USER FAKE_UID=1000 FAKE_MISSING=
[ "$(cat "$work/rc")" = 0 ] || fail "a user with every package ended with $(cat "$work/rc"): $(cat "$work/out")"
grep -q "^apt-get" "$log" && fail "apt-get ran for a user with every package: $(cat "$log")"
grep -q "ombrix started" "$log" || fail "the program was not started for a user with every package: $(cat "$work/out")"

# The font metrics missing: downloaded without root (no update of the lists), then built and started.
rm -rf "$repo/deps"
run env -u SUDO_USER FAKE_UID=1000 FAKE_MISSING=
[ "$(cat "$work/rc")" = 0 ] || fail "a user without the font metrics ended with $(cat "$work/rc"): $(cat "$work/out")"
[ "$(grep "^apt-get" "$log")" = "apt-get download ruby-prawn" ] || fail "not only a download for a user: $(cat "$log")"
[ -f "$afm" ] || fail "the font metrics were not laid out for a user: $(cat "$log")"
grep -q "ombrix started" "$log" || fail "the program was not started after the download: $(cat "$work/out")"

# Packages missing: nothing is installed, nothing built; the packages are named with the command
# that installs them as root.
run env -u SUDO_USER FAKE_UID=1000 FAKE_MISSING="libsane-dev xdg-utils"
[ "$(cat "$work/rc")" != 0 ] || fail "a user without packages went on: $(cat "$work/out")"
grep -q "^apt-get" "$log" && fail "apt-get ran for a user without root: $(cat "$log")"
grep -q "^build" "$log" && fail "the build ran without its packages: $(cat "$log")"
grep -qF "apt-get update && apt-get install --no-install-recommends libsane-dev xdg-utils" "$work/out" \
  || fail "the missing packages are not named with the command for root: $(cat "$work/out")"
grep -q "As root" "$work/out" || fail "no word that installing needs root: $(cat "$work/out")"

# The font metrics cannot be downloaded (package lists out of date): said, with what to do as root.
rm -rf "$repo/deps"
run env -u SUDO_USER FAKE_UID=1000 FAKE_MISSING= FAKE_NO_DOWNLOAD=1
[ "$(cat "$work/rc")" != 0 ] || fail "a user without the font metrics went on: $(cat "$work/out")"
grep -qE "^apt-get (update|install)" "$log" && fail "the lists were updated for a user without root: $(cat "$log")"
grep -q "font metrics (package ruby-prawn) could not be downloaded" "$work/out" \
  || fail "no word on the font metrics: $(cat "$work/out")"
grep -qF "bash scripts/deps.sh --run" "$work/out" || fail "no command for root: $(cat "$work/out")"

# As root, the same missing package is installed after an update of the lists.
run env -u SUDO_USER FAKE_UID=0 FAKE_MISSING="xdg-utils"
grep -qx "apt-get update -qq" "$log" || fail "root did not update the lists: $(cat "$log")"
grep -qx "apt-get install -y -qq --no-install-recommends xdg-utils" "$log" || fail "root did not install: $(cat "$log")"
echo "run.sh: root without sudo builds only; a user and sudo start the program as the user; a user without root installs nothing"

# 5. As root without sudo (su -), for real: the repository in its owner's home, closed to others as
# Debian makes homes (0700). The owner reaches the program: no advice to move it. A folder above it
# closed to the owner, or a root repository no other user reaches: the advice.
if [ "$(/usr/bin/id -u)" -ne 0 ] || ! getent passwd daemon >/dev/null; then
  echo "run.sh in a closed home: not checked (needs root and the user daemon)"
  exit 0
fi
owner=daemon
chmod 755 "$work"
mkdir -p "$work/homes/$owner" "$work/shut"
cp -a "$repo" "$work/homes/$owner/repo"
chown -R "$owner" "$work/homes/$owner"
chmod 700 "$work/homes/$owner"
# Only the deps and build shims stay: the user switch is the real runuser.
sed -i "s|$repo|$work/homes/$owner/repo|g" "$work/homes/$owner/repo/build/bin/ombrix"
home_run() { : >"$log"; (cd / && env -u SUDO_USER bash "$1/scripts/run.sh") >"$work/out" 2>&1; echo $? >"$work/rc"; }
printf 'echo "deps \$*" >>"%s"\n' "$log" >"$work/homes/$owner/repo/scripts/deps.sh"
home_run "$work/homes/$owner/repo"
[ "$(cat "$work/rc")" = 0 ] || fail "run.sh as root in $owner's closed home ended with $(cat "$work/rc"): $(cat "$work/out")"
grep -q "ombrix started" "$log" && fail "the program was started as root: $(cat "$log")"
grep -q "Start it as $owner" "$work/out" || fail "the owner is not named as the one to start it: $(cat "$work/out")"
grep -qiE "cannot reach|move the repository" "$work/out" \
  && fail "advice to move a repository its owner reaches: $(cat "$work/out")"

# The same repository under a folder closed to its owner.
mv "$work/homes/$owner" "$work/shut/$owner"
chmod 700 "$work/shut"
# The program cannot be started as told: no line says to start it, and the run fails.
unreachable() {
  [ "$(cat "$work/rc")" != 0 ] || fail "run.sh ended with 0 for a program $1 cannot reach: $(cat "$work/out")"
  grep -qiE "start it as|^ *$2/build/bin/ombrix\$" "$work/out" \
    && fail "run.sh says to start a program $1 cannot reach: $(cat "$work/out")"
}
home_run "$work/shut/$owner/repo"
grep -q "$owner cannot reach" "$work/out" || fail "no word that $owner cannot reach it: $(cat "$work/out")"
grep -q "move the repository to a folder $owner can read" "$work/out" || fail "no advice to move it: $(cat "$work/out")"
unreachable "$owner" "$work/shut/$owner/repo"

# A repository of root's in a closed folder: no user is known, none other than root reaches it.
rm -rf "$work/shut/$owner"
cp -a "$repo" "$work/shut/rootrepo"
chown -R root "$work/shut/rootrepo"
printf 'echo "deps \$*" >>"%s"\n' "$log" >"$work/shut/rootrepo/scripts/deps.sh"
home_run "$work/shut/rootrepo"
grep -q "other users cannot reach" "$work/out" || fail "no advice for root's closed repository: $(cat "$work/out")"
grep -q "move the repository to a folder your user can read" "$work/out" \
  || fail "no advice to move root's closed repository: $(cat "$work/out")"
unreachable "any user" "$work/shut/rootrepo"
# The same repository open to every user: started as one's own user, no user named.
chmod 755 "$work/shut"
home_run "$work/shut/rootrepo"
[ "$(cat "$work/rc")" = 0 ] || fail "run.sh as root in an open repository ended with $(cat "$work/rc"): $(cat "$work/out")"
grep -q "Start it as your own user" "$work/out" || fail "root's repository named a user: $(cat "$work/out")"
grep -qiE "cannot reach|move the repository" "$work/out" \
  && fail "advice to move a repository every user reaches: $(cat "$work/out")"
echo "run.sh as root: the advice to move the repository only when its user cannot reach it"

#!/usr/bin/env bash
# Installs what building and running need when it is missing (not the test tools), builds the
# program and its folder (not the tests) and starts Ombrix.
# Called through sudo, the program runs as the user who called sudo, in that user's home folder
# and on that user's display; the build stays root's. Started as root otherwise (su, a root login:
# a Debian machine installed with a root password has no sudo), it builds and says how to start the
# program as a user (the owner of the repository): it never starts it as root. As a user without
# root, deps.sh installs nothing and names what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --run
bash scripts/build.sh ombrix
program=$PWD/build/bin/ombrix

if [ "$(id -u)" -ne 0 ]; then
  exec "$program" "$@"
fi
if [ -z "${SUDO_USER:-}" ] || [ "$SUDO_USER" = root ]; then
  # Started as root without sudo (su -, a root login): the program will be started by the owner of
  # the repository, who can reach it in their own home even when that home is closed to others
  # (Debian makes homes 0700). A repository owned by root says nothing of its user: then any other
  # user must be able to reach it.
  owner=$(stat -c %U . 2>/dev/null || echo root)
  owner_home=
  if [ "$owner" != root ] && [ "$owner" != UNKNOWN ]; then
    IFS=: read -r _ _ _ _ _ owner_home _ < <(getent passwd "$owner") || owner_home=
  fi
  who=nobody
  [ -n "$owner_home" ] && who=$owner
  # The path to start is given only to a user who can start it: otherwise the one message says why
  # not and what to do, and the run fails.
  if ! runuser -u "$who" -- test -x "$program" -a -r "$PWD/build/bin/Fonts/Helvetica.afm" >/dev/null 2>&1; then
    if [ -n "$owner_home" ]; then
      echo "run.sh: Ombrix is built, but $owner cannot reach $PWD/build/bin (a folder above it is closed to $owner)" >&2
      echo "        and it is not started as root: move the repository to a folder $owner can read," >&2
      echo "        e.g. /opt or $owner_home, and run this again." >&2
    else
      echo "run.sh: Ombrix is built, but other users cannot reach $PWD/build/bin (a folder above it is closed" >&2
      echo "        to them) and it is not started as root: move the repository to a folder your user can read," >&2
      echo "        e.g. /opt or /home/<you>, and run this again." >&2
    fi
    exit 1
  fi
  echo "run.sh: Ombrix is built, but it is not started as root (its visageries and settings would be root's)."
  if [ -n "$owner_home" ]; then
    echo "        Start it as $owner, from that user's desktop session:"
  else
    echo "        Start it as your own user, from your desktop session:"
  fi
  echo "            $program"
  exit 0
fi

user=$SUDO_USER
IFS=: read -r _ _ uid _ _ home _ < <(getent passwd "$user") || { echo "run.sh: no user $user" >&2; exit 1; }
if ! runuser -u "$user" -- test -x "$program" -a -r "$PWD/build/bin/Fonts/Helvetica.afm"; then
  echo "run.sh: Ombrix is built, but $user cannot reach $PWD/build/bin (a folder above it is closed to" >&2
  echo "        other users) and it is not started as root: move the repository to a folder $user can read," >&2
  echo "        e.g. /opt or $home, and run this again." >&2
  exit 1
fi
# sudo keeps DISPLAY and XAUTHORITY but not the session's runtime folder or Wayland socket: they
# are found again where the session puts them.
runtime=${XDG_RUNTIME_DIR:-}
case "$runtime" in ""|/run/user/0) runtime=/run/user/$uid ;; esac
envs=(HOME="$home" USER="$user" LOGNAME="$user")
[ -d "$runtime" ] && envs+=(XDG_RUNTIME_DIR="$runtime")
if [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${DISPLAY:-}" ] && [ -S "$runtime/wayland-0" ]; then
  envs+=(WAYLAND_DISPLAY=wayland-0)
fi
if [ -n "${DISPLAY:-}" ] && [ -z "${XAUTHORITY:-}" ] && [ -f "$home/.Xauthority" ]; then
  envs+=(XAUTHORITY="$home/.Xauthority")
fi
cd "$home" 2>/dev/null || cd /
exec runuser -u "$user" -- env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME \
  -u XDG_DOCUMENTS_DIR "${envs[@]}" "$program" "$@"

# Shared by the install tests: failure reporting and one start of an installed program.
fail() { echo "FAIL: $*" >&2; exit 1; }

# start_program <executable> <home>: starts it offscreen from <home> (another folder than its own)
# with the tests' quit hook loaded into it ($OMBRIX_QUIT_HOOK, the library the build made: it closes
# the boxes, names the windows and the program folder, and quits) and leaves its standard output in
# $RUN_OUT. Under AddressSanitizer the preloaded hook comes before the sanitizer's run-time, which is
# harmless: the order is not checked.
start_program() {
  local exe=$1 home=$2
  [ -f "${OMBRIX_QUIT_HOOK:-}" ] || fail "no quit hook to start the program with (OMBRIX_QUIT_HOOK=${OMBRIX_QUIT_HOOK:-})"
  mkdir -p "$home"
  RUN_OUT=$(cd "$home" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_DOCUMENTS_DIR -u XDG_RUNTIME_DIR \
      HOME="$home" QT_QPA_PLATFORM=offscreen OMBRIX_QUIT_AFTER_MS=400 \
      LD_PRELOAD="$OMBRIX_QUIT_HOOK${LD_PRELOAD:+:$LD_PRELOAD}" \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
      timeout 120 "$exe" 2>"$home/stderr.txt") \
    || fail "$exe ended with status $?: $(cat "$home/stderr.txt")"
  grep -q '^window: OMBRIX - v\.' <<<"$RUN_OUT" || fail "no main window: $RUN_OUT"
}

# expect_program_folder <folder>: the program that ran used <folder> and found its files there.
expect_program_folder() {
  local folder=${1%/}/
  grep -qxF "folder: $folder" <<<"$RUN_OUT" || fail "program folder is not $folder: $RUN_OUT"
  [ -f "$folder/Fonts/Helvetica.afm" ] || fail "no font metrics in $folder"
  [ -f "$folder/Images/Icones/Icone_0.png" ] || fail "no menu icons in $folder"
  [ -f "$folder/Aide/index.htm" ] || fail "no help pages in $folder"
  for photo in silhouette_homme.jpg silhouette_femme.jpg absent.jpg; do
    [ -f "$folder/$photo" ] || fail "no default photo $photo in $folder"
  done
}

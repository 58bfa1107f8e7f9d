#!/bin/bash
# A first hour at the keyboard alone under the Orca screen reader (speech off, its debug log on):
# a new board through the wizard with three persons typed, a sort, a PDF with one person left out,
# the web, print and e-mail windows, the card, the page view, the org chart, the batch processing and
# the search of photos, Préférences, a text file imported from another folder by keys alone
# (scripts/screenreader_hour.py plays it with real X
# keys, through screenreader_keys.py, screenreader_words.py and screenreader_jobs.py). Then what Orca would have spoken is written out as a transcript, and the run fails when a
# spoken line is a bare role, a stored tick mark ("þ", "q") or a hidden sort key ("_____3Martin..."),
# or when a key the hour expects to be heard (a mark toggled, a page turned, a node expanded, the
# card's next person, a window's name and first field, a table's cell with its column, an editor with
# its field) is followed by nothing that says it within 4 s (or the delay the hour gives), or when words
# the hour expects not to come (late words for a cell left, a box read as its button alone) come; also when
# a mark's state is said twice, when "Fiche de la personne" is read as a box to tick, when a progress
# is said over 100 per cent or a progress line twice in a row, or when Orca's event queue overflows
# (it then drops the events of the windows: "Queue size" in its log).
#   scripts/screenreader-run.sh [build folder]      (default: build; files in $OUT, /tmp/ombrix-screenreader)
# Not part of the test command: Orca is heavy. Installs what it needs. SCREENREADER_DISPLAY picks the
# X display (default :21), SCREENREADER_SCREEN its size (default 1280x1024); where imagemagick is
# there, screenshots of the PDF dialog and of Préférences go beside the transcript. SCREENREADER_PART=jobs
# plays the start, three persons typed and the jobs' steps alone (two cells typed in a row, a text
# import of 600 lines, an e-mail send to a loopback SMTP server and its end box, a send to a server that
# answers slowly whose progress window answers Alt+F4, Esc and Tab with "Envoi en cours ...", once a key,
# a board opened from the recent files and one saved under another name).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd) || exit 2
out=${OUT:-/tmp/ombrix-screenreader}

if [ "${INSIDE_SESSION:-}" != 1 ]; then
    need=
    for p in orca:orca xdotool:xdotool Xvfb:xvfb dbus-run-session:dbus openbox:openbox setxkbmap:x11-xkb-utils \
             /usr/libexec/at-spi-bus-launcher:at-spi2-core /usr/sbin/cupsd:cups-daemon; do
        command -v "${p%%:*}" >/dev/null || need="$need ${p#*:}"
    done
    /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null || need="$need python3-gi gir1.2-atspi-2.0"
    /usr/bin/python3 -c 'import aiosmtpd' 2>/dev/null || need="$need python3-aiosmtpd"  # the e-mail send's server
    if [ -n "$need" ]; then
        apt-get update -qq && apt-get install -y --no-install-recommends $need >/dev/null || exit 2
    fi
    rm -rf "$out" && mkdir -p "$out/home" "$out/orca"
    display=${SCREENREADER_DISPLAY:-:21}
    Xvfb "$display" -screen 0 "${SCREENREADER_SCREEN:-1280x1024}x24" >"$out/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.2; done
    DISPLAY=$display INSIDE_SESSION=1 OUT=$out dbus-run-session -- "$0" "$build"
    rc=$?
    kill $xvfb
    exit $rc
fi

# Inside a D-Bus session of its own: the accessibility bus, a window manager, a French keyboard.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$out/atspi.log" 2>&1 &
pids=$!
openbox >"$out/openbox.log" 2>&1 &
pids="$pids $!"
setxkbmap fr
sleep 2
# Orca: no speech, no key echo (it would read the letters typed), its debug log kept.
cat >"$out/orca/user-settings.conf" <<'EOF'
{"general": {"enableSpeech": false, "enableBraille": false, "enableKeyEcho": false, "enableEchoByCharacter": false,
             "enableEchoByWord": false, "enableEchoBySentence": false},
 "profiles": {"default": {"profile": ["Default", "default"]}}, "pronunciations": {}, "keybindings": {}}
EOF
# Orca may stop as it launches, before it listens (its log ending there): it is started again, up to
# three times, since nothing would be heard.
# Orca listens once it has said so in its log, or once it stands on the accessibility bus as an
# application (its log is written in bursts, so the line can come late from an Orca that runs).
orca_ready() {
    grep -q 'registering listener' "$out/orca-debug.log" 2>/dev/null && return 0
    /usr/bin/python3 - <<'PY' 2>/dev/null
import sys, gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
desktop = Atspi.get_desktop(0)
names = [desktop.get_child_at_index(i).get_name() for i in range(desktop.get_child_count())]
sys.exit(0 if any(n and n.lower().startswith("orca") for n in names) else 1)
PY
}
for attempt in 1 2 3; do
    LANG=fr_FR.UTF-8 LANGUAGE=fr orca -d speech -u "$out/orca" --debug-file="$out/orca-debug.log" >"$out/orca.out" 2>&1 &
    orca=$!
    sleep 6
    for _ in $(seq 45); do orca_ready && break; sleep 1; done
    orca_ready && break
    kill -9 $orca 2>/dev/null  # a launch that hangs does not answer a plain kill
    wait $orca 2>/dev/null
done
if ! orca_ready; then
    echo "Orca did not start listening: see $out/orca-debug.log" >&2
    kill $orca $pids 2>/dev/null
    exit 3
fi
# A printer for the print dialog: a scheduler of its own on a free local port, with one queue that
# writes to a file.
cups=$out/cups
mkdir -p "$cups/ppd" "$cups/spool/tmp" "$cups/cache" "$cups/state" "$cups/log" "$cups/out" "$cups/ssl"
chmod -R a+rwx "$cups"
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$cups/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel warn
Browsing No
DefaultAuthType None
WebInterface No
<Location />
Order allow,deny
Allow all
</Location>
<Policy default>
<Limit All>
Order allow,deny
Allow all
</Limit>
</Policy>
CONF
cat >"$cups/cups-files.conf" <<CONF
ServerRoot $cups
RequestRoot $cups/spool
TempDir $cups/spool/tmp
CacheDir $cups/cache
StateDir $cups/state
ServerKeychain $cups/ssl
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
FileDevice Yes
Sandboxing Relaxed
CONF
cat >"$cups/printers.conf" <<CONF
<DefaultPrinter Bureau>
Info Imprimante du bureau
DeviceURI file://$cups/out/out.pdf
State Idle
Accepting Yes
Shared No
</DefaultPrinter>
CONF
cat >"$cups/ppd/Bureau.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "BUREAU.PPD"
*Manufacturer: "Bureau"
*Product: "(Bureau)"
*ModelName: "Bureau"
*ShortNickName: "Bureau"
*NickName: "Bureau"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter: "application/vnd.cups-pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "12 18 583 824"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*DefaultFont: Courier
*Font Courier: Standard "(002.004S)" Standard ROM
PPD
/usr/sbin/cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" >"$cups/log/cupsd.out" 2>&1 &
pids="$pids $!"
export CUPS_SERVER=127.0.0.1:$port
sleep 2
# The hour listens first, so that it hears the program's first box however soon it comes.
timeout 2100 /usr/bin/python3 "$root/scripts/screenreader_hour.py" "$out" >"$out/steps.log" 2>&1 &
hourpid=$!
sleep 2
# The program as a person starts it the first time: an empty home, accessibility on.
HOME=$out/home XDG_CONFIG_HOME=$out/home/.config QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$build/bin/ombrix" >"$out/ombrix.log" 2>&1 &
app=$!
wait $hourpid
hour=$?
sleep 2
kill $app 2>/dev/null
sleep 1
kill $orca $pids 2>/dev/null
wait $app 2>/dev/null

# The transcript: the steps and what Orca spoke, in time order; each spoken line is what one event
# made Orca say (its pieces joined by " | ").
/usr/bin/python3 - "$out" <<'EOF'
import re, sys
out = sys.argv[1]
lines = []
# A record of the log starts with a time; what Orca speaks may run over several lines.
log = open(out + '/orca-debug.log', encoding='utf-8', errors='replace').read()
said = []
queue = []
last = '00:00:00.000000'
for rec in re.split(r'\n(?=\d\d:\d\d:\d\d\.\d+ - )', log):
    last = rec[:15] if re.match(r'\d\d:\d\d:\d\d\.\d+ - ', rec) else last
    m = re.match(r"(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: (['\"])(.*)\2\{.*\}\s*$", rec, re.S)
    if m:
        said = said or [m.group(1)]
        said.append(' '.join(m.group(3).split()))
        continue
    if said:
        lines.append((said[0], 'ORCA  ' + ' | '.join(said[1:])))
        said = []
    # Orca's event queue overflowing: it then drops events (focus, names) of the windows.
    q = re.search(r'(DELUGE|FLOOD)\S* Queue size is (\d+)|([1-9]\d*) events pruned', rec)
    if q:
        queue.append((last, q.group(1), int(q.group(2) or 0), int(q.group(3) or 0)))


def seconds(stamp):
    h, m, s = stamp.split(':')
    return int(h) * 3600 + int(m) * 60 + float(s)


# One line for each burst of the queue (records less than 3 s apart): the largest queue, the events
# pruned. Past 50 events Orca prunes, past 100 ("DELUGE") it ignores whole kinds of events.
bursts = []
for stamp, kind, size, pruned in queue:
    if not bursts or seconds(stamp) - seconds(bursts[-1][1]) > 3:
        bursts.append([stamp, stamp, 'FLOOD', 0, 0])
    b = bursts[-1]
    b[1] = stamp
    b[2] = 'DELUGE' if kind == 'DELUGE' or b[2] == 'DELUGE' else b[2]
    b[3] = max(b[3], size)
    b[4] += pruned
for first, _, kind, size, pruned in bursts:
    lines.append((first, 'QUEUE  %s: up to %d events queued, %d pruned' % (kind, size, pruned)))
for l in open(out + '/steps.log', encoding='utf-8'):
    m = re.match(r'(\d\d:\d\d:\d\d\.\d+) - (STEP|FAIL|EXPECT|EXPECTNOT|ONCE) (.*)', l)
    if m:
        lines.append((m.group(1), {'STEP': '\n== ', 'FAIL': 'FAIL  ', 'EXPECT': 'HEARD? ',
                                   'EXPECTNOT': 'NOT HEARD? ', 'ONCE': 'ONCE? '}[m.group(2)] + m.group(3)))
lines.sort()


# Each key the hour expects to be heard (a mark toggled, a page turned, a node expanded, the next
# person, a window's name, a table's cell): something Orca says within the delay of the expectation
# (4 s unless it says "HEARD? <n>s") matches it, in one spoken line or in the lines of the delay
# joined with " | " (a cell's column title and its value may come from two events).
unheard = []
for i, (stamp, text) in enumerate(lines):
    if text.startswith('HEARD? '):
        within, pattern = re.match(r'HEARD\? (?:([\d.]+)s )?(.*)', text).groups()
        spoken = [t[6:] for s2, t in lines[i + 1:]
                  if t.startswith('ORCA') and seconds(s2) - seconds(stamp) <= float(within or 4)]
        if not any(re.search(pattern, t, re.I) for t in spoken + [' | '.join(spoken)]):
            unheard.append('not heard: %s (%s)' % (pattern, stamp[:12]))
    # Words that must not come in the delay: late words for a cell or a window the user has left.
    if text.startswith('NOT HEARD? '):
        within, pattern = re.match(r'NOT HEARD\? (?:([\d.]+)s )?(.*)', text).groups()
        late = [t[6:] for s2, t in lines[i + 1:]
                if t.startswith('ORCA') and seconds(s2) - seconds(stamp) <= float(within or 4)
                and re.search(pattern, t[6:], re.I)]
        unheard += ['heard late: %s (%s)' % (t, stamp[:12]) for t in late]
    # Words to be said once at most in the delay: a cell's editor, a mark, a cell told again.
    if text.startswith('ONCE? '):
        within, pattern = re.match(r'ONCE\? (?:([\d.]+)s )?(.*)', text).groups()
        said = [t[6:] for s2, t in lines[i + 1:]
                if t.startswith('ORCA') and seconds(s2) - seconds(stamp) <= float(within or 3)
                and re.search(pattern, t[6:], re.I)]
        if len(said) > 1:
            unheard.append('said %d times: %s (%s)' % (len(said), ' / '.join(said), stamp[:12]))
# Role words as Orca speaks them (every AT-SPI role, in French and English), and the states and
# counts that may stand beside them.
import gettext, gi
gi.require_version('Atspi', '2.0')
from gi.repository import Atspi
words = set()
for domain in ('at-spi2-core', 'orca'):
    tr = gettext.translation(domain, languages=['fr'], fallback=True)
    for r in range(int(Atspi.Role.LAST_DEFINED)):
        name = Atspi.role_get_name(Atspi.Role(r)) or ''
        words |= {name, tr.gettext(name)} - {''}
words |= {'liste déroulante', 'liste déroulante modifiable', "liste d’onglets de page", 'onglet de page',
          'en-tête de colonne', 'tableau de bord', 'bouton'}
roles = r'(?<!\w)(' + '|'.join(re.escape(w) for w in sorted(words, key=len, reverse=True)) + r')(?!\w)'
states = r"(cochée?|non cochée?|sélectionnée?|non sélectionnée?|grisée?|indisponible|\d+ sur \d+|" \
         r"(tableau )?avec \d+ lignes? \d+ colonnes?|table with \d+ rows? \d+ columns?|ligne \d+|colonne \d+|" \
         r"lecture seule|sans focus|\d+ boîtes? de dialogue)"
bad = []
with open(out + '/transcript.txt', 'w', encoding='utf-8') as t:
    for stamp, text in lines:
        t.write('%s  %s\n' % (stamp[:12], text))
        if not text.startswith('ORCA'):
            continue
        spoken = text[6:]
        # A role with no name before it: the whole line, or its first piece (an enclosing pane). A
        # notification says its text, a state in words too ("notification non coché."): no bare role.
        for piece in (spoken, spoken.split(' | ')[0]):
            if re.match(r'notification \w', piece):
                continue
            if not re.search(r'\w', re.sub(roles, ' ', re.sub(states, ' ', piece, flags=re.I), flags=re.I)):
                bad.append('bare role: ' + spoken)
                break
        if re.search(r'(^|[\s|.])[þq]($|[\s|.])|þ', spoken):
            bad.append('tick mark: ' + spoken)
        if re.search(r'_{2,}\w', spoken):
            bad.append('internal key: ' + spoken)
        # Not twice, not wrong: a mark's state said twice over ("coché. coché."); the menu entry
        # "Fiche de la personne" (a window it opens) read as a box to tick.
        if re.search(r'(?<!\w)(non )?cochée?\.?( \|)? (non )?cochée?(?!\w)', spoken):
            bad.append('mark said twice: ' + spoken)
        # A container read with a count of nothing ("4 - Tri 0 élément"): the stack of a tab's pages
        # told as a pane with no child shown (an empty list, "Liste à 0 élément", says what it is).
        if re.search(r'(?<!\d)(?<!à )0 (élément|item)s?\b', spoken):
            bad.append('zero items: ' + spoken)
        if re.search(r'Fiche de la personne', spoken) and \
                re.search(r'(?<!\w)(case à cocher|(non )?cochée?|check box|(not )?checked)(?!\w)', spoken):
            bad.append('window entry read as a box: ' + spoken)
    # A progress said as a share over 100 ("111 pour cent"); a progress line, a progress window's
    # text said twice over, one right after the other (within 2 s).
    spoken = [(s, t[6:]) for s, t in lines if t.startswith('ORCA')]
    bad += ['share over 100: ' + t for s, t in spoken
            if re.search(r'(?<!\d)(10[1-9]|1[1-9]\d|[2-9]\d\d|\d{4,}) pour cent', t)]
    for (s1, t1), (s2, t2) in zip(spoken, spoken[1:]):
        if t1 == t2 and re.search(r'pour cent|Veuillez patienter|Envoi par email', t1) \
                and seconds(s2) - seconds(s1) <= 2:
            bad.append('said twice: %s (%s)' % (t1, s1[:12]))
    bad += ['events dropped: ' + t[7:] + ' (%s)' % s[:12] for s, t in lines
            if t.startswith('QUEUE') and (t.startswith('QUEUE  DELUGE') or not t.endswith(' 0 pruned'))]
    bad += unheard
    for b in bad:
        t.write('BAD  ' + b + '\n')
print(open(out + '/transcript.txt', encoding='utf-8').read())
sys.exit(1 if bad else 0)
EOF
check=$?
echo "transcript: $out/transcript.txt  (steps: $out/steps.log, Orca: $out/orca-debug.log)"
[ $hour -eq 0 ] && [ $check -eq 0 ]

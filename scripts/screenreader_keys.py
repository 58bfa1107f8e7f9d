#!/usr/bin/python3
# The keys and ears of the screen-reader hour (scripts/screenreader_hour.py): real X keys (xdotool),
# the focus followed through AT-SPI, and what the screen reader must say (or must not) after a key,
# printed with the time for screenreader-run.sh to check against what Orca said.
import glob
import os
import re
import shutil
import subprocess
import sys
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, GLib  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else '/tmp'  # where the screenshots go
# 'list': a focused list's description; 'table': the name of the table (or list) of a focused cell
# (or entry)
focus = {'role': '', 'name': '', 'desc': '', 'n': 0, 'mark': 0, 'list': '', 'table': '', 'obj': None}
last_key = {'stamp': ''}  # when the last key was pressed
seen = []  # the last focus changes: (number, role, name, table name)


def stamp():
    t = time.time()
    return time.strftime('%H:%M:%S', time.localtime(t)) + ('%.6f' % (t % 1))[1:]


def say(kind, text):
    print('%s - %s %s' % (stamp(), kind, text), flush=True)


def on_event(ev):
    if ev.type.startswith('object:state-changed:focused') and ev.detail1 != 1:
        return
    try:
        a = ev.source
        focus.update(role=a.get_role_name(), name=a.get_name() or '', desc=a.get_description() or '', obj=a)
        if focus['role'] == 'table cell':
            parent = a.get_parent()
            focus['table'] = (parent.get_name() or '') if parent else ''
        if focus['role'] == 'list item':  # the folder a folder list stands in: its description
            parent = a.get_parent()
            focus['table'] = (parent.get_name() or '') if parent else ''
            if parent and parent.get_role_name() == 'list' and parent.get_description():
                focus['list'] = parent.get_description()
    except Exception:  # the control went away in the meantime
        return
    focus['n'] += 1
    seen.append((focus['n'], focus['role'], focus['name'], focus['table']))
    del seen[:-50]
    if focus['role'] == 'list':
        focus['list'] = focus['desc']
    say('FOCUS', '[%s] %s%s' % (focus['role'], focus['name'], ' -- ' + focus['desc'] if focus['desc'] else ''))


listener = Atspi.EventListener.new(on_event)
listener.register('object:state-changed:focused')


def pump(seconds):
    end = time.time() + seconds
    ctx = GLib.MainContext.default()
    while time.time() < end:
        while ctx.pending():
            ctx.iteration(False)
        time.sleep(0.02)


def dump_stacks():
    """After a wait that failed: each thread's stack of the program and of Orca, in
    /tmp/ombrix-screenreader-stacks-<name>-<pid>.txt, to tell a program that stopped answering from a
    screen reader that did (when gdb is installed)."""
    if not shutil.which('gdb'):
        return
    for comm in glob.glob('/proc/[0-9]*/comm'):
        try:
            name = open(comm).read().strip()
        except OSError:
            continue
        if name.startswith('ombrix') or name.startswith('orca'):
            pid = comm.split('/')[2]
            with open('/tmp/ombrix-screenreader-stacks-%s-%s.txt' % (name, pid), 'w') as out:
                subprocess.run(['gdb', '-p', pid, '-batch', '-ex', 'thread apply all bt 30'],
                               stdout=out, stderr=subprocess.STDOUT)


def wait(name=None, role=None, timeout=20.0, new=False):
    """Waits until the focus is on a control whose name starts with `name` (and of `role`); with
    `new`, a focus that came after the last key."""
    after = focus['mark'] if new else None
    end = time.time() + timeout
    while time.time() < end:
        pump(0.05)
        if after is not None and focus['n'] <= after:
            continue
        # A table's name stands for its focused cell too: the focus coming back to a table is told
        # on the table, then on its current cell. After a key, any focus it brought counts (a
        # table's current cell told a moment later may follow the control awaited).
        for n, r, nm, table in seen if after is not None else [seen[-1]] if seen else []:
            if after is not None and n <= after:
                continue
            if (name is None or nm.startswith(name)) and (role is None or r == role) or \
                    r == 'table cell' and role in (None, 'table') and table.startswith(name or ''):
                pump(0.8)  # lets the screen reader speak
                return
    say('FAIL', 'focus on %r %r expected, it is on [%s] %s' % (role, name, focus['role'], focus['name']))
    dump_stacks()
    sys.exit(1)


def key(*keys, pause=0.5):
    focus['mark'] = focus['n']
    last_key['stamp'] = stamp()
    subprocess.run(['xdotool', 'key', '--delay', '120'] + list(keys), check=True)
    pump(pause)


def type_(text, delay=90):
    """Types `text` with `delay` milliseconds between the keys."""
    focus['mark'] = focus['n']
    subprocess.run(['xdotool', 'type', '--delay', str(delay), text], check=True)
    pump(0.5)


def shot(name):
    """A picture of the screen, where imagemagick is there."""
    if shutil.which('import'):
        subprocess.run(['import', '-window', 'root', '%s/%s.png' % (OUT, name)], check=False)


def step(title):
    say('STEP', title)


def expect(pattern, within=4, at=None):
    """What the screen reader says within `within` seconds of now (or of the time `at`) must match
    `pattern` (a regular expression, letter case ignored): screenreader-run.sh checks it in the
    transcript."""
    print('%s - EXPECT %gs %s' % (at or stamp(), within, pattern), flush=True)


def heard(patterns, *keys, pause=1.2, within=4):
    """Presses `keys`; what the screen reader says in the next seconds must match each of
    `patterns` (one regular expression or a list)."""
    for p in [patterns] if isinstance(patterns, str) else patterns:
        expect(p, within)
    key(*keys, pause=pause)


def told(patterns, within=4):
    """The last key pressed must have been followed by words that match `patterns`: for a key found
    by walking (Tab until a table), known only once the focus has come."""
    for p in [patterns] if isinstance(patterns, str) else patterns:
        expect(p, within, at=last_key['stamp'])


def focus_told(within=6):
    """The control the focus is on now was named after the last key."""
    told(re.escape(focus['name']), within)


def cell(titles, values):
    """A table's cell heard with its column title and its value, in one line or in the next ones."""
    return r'^(?=.*(%s))(?=.*(%s))' % (titles, values)


def tab_in(patterns):
    """From a table, Shift+Tab leaves it and Tab comes back: the table's current cell is heard."""
    key('shift+Tab', pause=0.8)
    heard(patterns, 'Tab', pause=1.2)
    if focus['role'] not in ('table', 'table cell', 'tree', 'tree table', 'tree item'):
        say('FAIL', 'Tab did not come back into the table: [%s] %s' % (focus['role'], focus['name']))
        sys.exit(1)


def stays(seconds=2.0):
    """Nothing takes the focus in the next `seconds`: no box, no other window."""
    before = (focus['n'], focus['role'], focus['name'])
    pump(seconds)
    if focus['n'] != before[0] and (focus['role'], focus['name']) != before[1:]:
        say('FAIL', 'the focus moved to [%s] %s' % (focus['role'], focus['name']))
        sys.exit(1)


def tab_to(name, role=None, stops=40):
    """Tab until the focus is on a control whose name starts with `name` (or its description, as a
    list's name is its choice; or on a cell of a table, an entry of a list, so named), of `role`."""
    inside = {'table': 'table cell', 'list': 'list item'}
    for _ in range(stops):
        pump(0.3)  # the focus events of the last key
        named = focus['name'].startswith(name) or (name and focus['desc'].startswith(name)) or \
            (focus['role'] in inside.values() and (role is None or inside.get(role) == focus['role'])
             and focus['table'].startswith(name))
        if named and (role is None or focus['role'] == role or inside.get(role) == focus['role']):
            return
        key('Tab', pause=0.4)
    say('FAIL', 'Tab never reaches %r' % name)
    sys.exit(1)


def into_table(stops=12):
    """Tab until the focus is in a table (on the table or one of its cells)."""
    for _ in range(stops):
        if focus['role'] in ('table', 'table cell'):
            return
        key('Tab', pause=0.4)
    say('FAIL', 'Tab never reaches a table')
    sys.exit(1)


def choose_text_file(name):
    """Fichier > Importer des données d'un fichier texte, then, by keys alone, Documents/Classes and
    the file `name` in it."""
    classes = os.path.join(OUT, 'home', 'Documents', 'Classes')
    menu('Fichier', "Importer des données d'un fichier texte ...")
    wait(role='combo box', new=True, timeout=20)  # "Lecteur", the first control
    key('Tab')
    wait('Dossier', new=True)  # "Dossiers" (the list, or its first entry "Dossier parent")
    documents = os.path.join(OUT, 'home', 'Documents')
    for _ in range(6):  # up to Documents, by Enter on "Dossier parent"
        if focus['list'] == documents:
            break
        for _ in range(3):  # the first Home selects the entry the list is on, the next goes to ".."
            key('Home', pause=2)
            if focus['name'] == 'Dossier parent':
                break
        # The folder reached said by its name, after the entry the list stands on.
        up_to = os.path.basename(os.path.dirname(focus['list'])) or '/'
        heard(r'Dossier ouvert : %s' % re.escape(up_to), 'Return', pause=3)
        unheard(r"Importation d'un fichier texte", within=3, at=last_key['stamp'])  # not the dialog's title again
    for _ in range(6):
        if focus['name'] == 'Classes':
            break
        key('Up', pause=2)
    heard(r'Dossier ouvert : Classes', 'Return', pause=3)
    unheard(r"Importation d'un fichier texte", within=3, at=last_key['stamp'])  # not the dialog's title again
    if focus['list'] != classes:
        say('FAIL', 'the folder opened is %r, not %r' % (focus['list'], classes))
        sys.exit(1)
    key('Tab')
    wait(new=True)  # "Fichiers" (the list, or its first entry autre.txt)
    for _ in range(4):  # the first Down chooses autre.txt, the entry the list is on; the next cm2.txt
        key('Down', pause=1.5)
        if focus['name'] == name:
            break
    wait(name, 'list item')


MENUS = ['Fichier', 'Edition', 'Affichage', 'Photos', 'Outils', 'Préférences', 'Aide']


def menu(top, entry, expects=(), within=8, entry_heard=None):
    """F10 opens the first menu; Right goes to `top`; Down walks to `entry`; Enter chooses it. What
    the window it opens must make heard: `expects`; what the entry must be heard as: `entry_heard`."""
    key('F10')
    wait('Fichier', 'menu item', new=True)
    for _ in range(MENUS.index(top)):
        key('Right', pause=0.3)
    for _ in range(40):
        if focus['role'] == 'menu item' and focus['name'] == entry:
            if entry_heard:
                told(entry_heard)
            heard([e for e in expects if e], 'Return', pause=0.5, within=within)
            return
        key('Down', pause=0.3)
    say('FAIL', 'no entry %r in the menu %r' % (entry, top))
    sys.exit(1)


def tour(stops, back='Escape'):
    """Tab through `stops` controls of the window, then leave it with `back`."""
    for _ in range(stops):
        key('Tab', pause=0.35)
    if back:
        key(back)



def unheard(pattern, within=6, at=None):
    """What the screen reader says within `within` seconds of now (or of the time `at`) must not
    match `pattern`: words that come late, for a cell or a window the user has left, or at the wrong
    time, for a cell a window opens over."""
    print('%s - EXPECTNOT %gs %s' % (at or stamp(), within, pattern), flush=True)


def cut_short(word):
    """What a screen reader would say of `word` cut short: one of its beginnings ending a line
    ("Lil.") or after a field's name ("Nom : D")."""
    parts = '|'.join(re.escape(word[:n]) for n in range(len(word) - 1, 0, -1))
    return r'\b(%s)\.?$|\b(%s)\. \||: (%s)\b' % (parts, parts, parts)


def once(pattern, within=3, at=None):
    """What the screen reader says within `within` seconds of now (or of the time `at`) matches
    `pattern` in one spoken line at most: the same words said twice (a cell's editor, a mark, a cell
    told again) fail the run."""
    print('%s - ONCE %gs %s' % (at or stamp(), within, pattern), flush=True)


def current_entry():
    """The entry a focused list stands on (its selected entry; the focus itself when it is on an
    entry), by its name."""
    if focus['role'] == 'list item':
        return focus['name']
    try:
        selection = focus['obj'].get_selection_iface() if focus['obj'] else None
        child = selection.get_selected_child(0) if selection and selection.get_n_selected_children() > 0 else None
        return child.get_name() if child else ''
    except Exception:
        return ''


def type_persons(rows, *moves):
    """Adds each (Nom, Prénom, Service) of `rows` by "Ajouter une personne", typed as a user types
    it (Tab between the cells, Enter at the end), then presses `moves` to hear the grid."""
    for nom, prenom, service in rows:
        menu('Edition', 'Ajouter une personne')
        wait(new=True)
        type_(nom)
        key('Tab')
        type_(prenom)
        key('Tab')
        type_(service)
        key('Return')
        key(*moves, pause=0.8)

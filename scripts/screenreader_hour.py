#!/usr/bin/python3
# A first hour at the keyboard, as a person using a screen reader spends it: real X keys (xdotool),
# each step waiting for the focus to land on the control it expects, read through AT-SPI.
# Prints each step and each focus change, with the time, for screenreader-run.sh to merge with
# what the screen reader said. Exits non-zero when the focus does not come where it should.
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
# 'list': a focused list's description; 'table': the name of the table of a focused cell
focus = {'role': '', 'name': '', 'desc': '', 'n': 0, 'mark': 0, 'list': '', 'table': ''}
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
        focus.update(role=a.get_role_name(), name=a.get_name() or '', desc=a.get_description() or '')
        if focus['role'] == 'table cell':
            parent = a.get_parent()
            focus['table'] = (parent.get_name() or '') if parent else ''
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
    sys.exit(1)


def key(*keys, pause=0.5):
    focus['mark'] = focus['n']
    last_key['stamp'] = stamp()
    subprocess.run(['xdotool', 'key', '--delay', '120'] + list(keys), check=True)
    pump(pause)


def type_(text):
    focus['mark'] = focus['n']
    subprocess.run(['xdotool', 'type', '--delay', '90', text], check=True)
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
    list's name is its choice; or on a cell of a table so named), of `role`."""
    for _ in range(stops):
        pump(0.3)  # the focus events of the last key
        named = focus['name'].startswith(name) or (name and focus['desc'].startswith(name)) or \
            (role in (None, 'table') and focus['role'] == 'table cell' and focus['table'].startswith(name))
        if named and (role is None or focus['role'] == role or role == 'table' and focus['role'] == 'table cell'):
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
        key('Return', pause=3)  # time for the screen reader to say the folder opened
    for _ in range(6):
        if focus['name'] == 'Classes':
            break
        key('Up', pause=2)
    key('Return', pause=3)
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


MARK = r'(^|\| )(notification )?(non )?coché\.?( \||$)'  # a mark heard as its state in words, alone

# What must be heard, window by window (regular expressions, letter case ignored). The persons typed
# below, their services, the columns of the board.
PERSONS = r'Martin|Bernard|Dubois'
FIRST_NAMES = r'Émile|Chloé|Hugo'
SERVICES = r'Accueil|Quai|Atelier'
COLUMNS = r'\bNom\b|Prénom|Service'
VALUES = '|'.join((PERSONS, FIRST_NAMES, SERVICES))
HEAR = {
    # The output dialogs: their name as they open, and their first field (None: the control the
    # focus lands on, by its name).
    'pdf opens': [r'Créer un visagerie au format PDF', r'Nom du fichier PDF'],
    # A text heard whole as the focus comes on it: the file's name, the subject, the port.
    'pdf name whole': r'Nom du fichier PDF à créer.*Equipe\.pdf',
    'mail subject whole': r'Sujet.*Visagerie\b',
    'print opens': [r'Imprimer un visagerie', None],
    'web opens': [r'Créer un visagerie pour internet', None],
    'web folder panel': r'Sélectionnez votre répertoire',
    # The main grid: Tab to the next column, a window closing over it: the cell with its column.
    'grid cell': cell(COLUMNS, VALUES),
    # The tables Tab comes into: their current cell, column title and value.
    'choice window': cell(r'A cocher ou non|Nom|Personne|Service', PERSONS + r'|' + SERVICES + r'|coché'),
    'field grid': cell(r'Libellé à afficher|Texte introductif|A afficher', COLUMNS + r'|coché'),
    'mail recipients': cell(r'Nom|Adresse|Destinataire|A cocher|Envoyer', PERSONS + r'|coché'),
    'mail message': r'Bonjour à tous',
    'card entry': r'^Fiche de la personne\.?$',  # a menu entry that opens a window: no box to tick
    'card': cell(r'Nom|Prénom|Service|Valeur|Champ', VALUES + r'|coché'),
    'card editor': r'(%s) : (%s)' % (COLUMNS, VALUES),  # the editor: its field and its value
    'card after edit': r'Nord',
    'card next': PERSONS,
    'org chart': r'Equipe|' + VALUES,
    'prefs columns': cell(r'Libellé actuel|Nouveau libellé|A afficher', r'Service|Colonne n°\d|coché'),
    'prefs title editor': r'(Service|Colonne n°\d) : (Service|Colonne n°\d)',
    'prefs title back': r'Nouveau libellé : (Service|Colonne n°\d)',
    'prefs port': r'Port.*\b25\b',
    # The text import's field grid: its titles as its header, each cell with its value.
    'import grid': cell(r'Colonne|Champ correspondant dans le fichier texte', r'Champ n°\d|aucune colonne|Nom|Prénom'),
    'import grid row': r'Champ n°\d|aucune colonne|\bNom\b|Prénom|Colonne n°\d|Répertoire',
    # The batch processing of photos: each list and group named for its part, the example told.
    'batch part': r'Contenu de la partie %d du nom',
    'batch case': r'Choix de la casse de la partie %d du nom',
    'batch example': r'Exemple : ',
    # The photo search: its end.
    'search end': r'Recherche des photos terminée',
}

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


# --- Jobs and late words: two cells typed in a row, a long import, an e-mail send and its end box ---

def unheard(pattern, within=6):
    """What the screen reader says within `within` seconds of now must not match `pattern`: words
    that come late, for a cell or a window the user has left."""
    print('%s - EXPECTNOT %gs %s' % (stamp(), within, pattern), flush=True)


def cut_short(word):
    """What a screen reader would say of `word` cut short: one of its beginnings ending a line
    ("Lil.") or after a field's name ("Nom : D")."""
    parts = '|'.join(re.escape(word[:n]) for n in range(len(word) - 1, 0, -1))
    return r'\b(%s)\.?$|\b(%s)\. \||: (%s)\b' % (parts, parts, parts)


def two_cells_typed():
    step('Deux cellules tapées de suite : "Durand", Tab, "Lille", Tab, sans mots en retard')
    menu('Edition', 'Ajouter une personne')
    wait(new=True)
    # Read as they are typed, the letters are on time; once the cell is left (Tab), words for it cut
    # short come late.
    type_('Durand')
    unheard(cut_short('Durand'), within=10)
    heard(r'Prénom', 'Tab', pause=0.2)  # the next cell, with its column
    type_('Lille')
    unheard(cut_short('Lille'), within=10)
    key('Tab', pause=2)
    key('Up', 'Down', pause=2)


def long_import(lines=600):
    step('Import de %d lignes : sa progression dite peu, sa fin dit le visagerie ouvert' % lines)
    classes = os.path.join(OUT, 'home', 'Documents', 'Classes')
    os.makedirs(classes, exist_ok=True)
    with open(os.path.join(classes, 'cm600.txt'), 'w', encoding='utf-8') as f:
        for i in range(lines):
            f.write('Nom%03d*Eleve*eleve%03d@example.org\r\n' % (i, i))
    choose_text_file('cm600.txt')
    tab_to("Lancer l'importation", 'push button', stops=12)
    expect(r'Visagerie cm600 ouvert, %d personnes' % lines, within=40)
    key('Return')
    wait('Nom000', new=True, timeout=60)  # the new board's grid, on its first person
    pump(3)


def start_smtp_server():
    """A loopback SMTP server (the tests' own) on a free port of 127.0.0.1; the program's e-mail
    settings pointed at it."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'support', 'smtp_test_server.py')
    folder = os.path.join(OUT, 'smtp')
    os.makedirs(folder, exist_ok=True)
    server = subprocess.Popen(['/usr/bin/python3', '-u', script, '--folder', folder, '--mode', 'plain', '--no-parse'],
                              stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    if not line.startswith('READY '):
        say('FAIL', 'the SMTP server did not start: %r' % line)
        sys.exit(1)
    port = line.split()[1]
    ini = os.path.join(OUT, 'home', 'Documents', 'Kavel', 'Ombrix', 'Config_Ombrix.ini')
    text = open(ini, encoding='utf-8').read() if os.path.exists(ini) else ''
    keys = {'EMAIL_smtp': '127.0.0.1', 'EMAIL_port': port, 'EMAIL_exp': 'ecole@example.org',
            'EMAIL_username': 'ecole'}
    kept = [l for l in text.splitlines() if l.split('=', 1)[0].strip() not in keys]
    at = next((i for i, l in enumerate(kept) if l.strip().lower() == '[options]'), None)
    if at is None:
        kept += ['[Options]']
        at = len(kept) - 1
    kept[at + 1:at + 1] = ['%s=%s' % kv for kv in keys.items()]
    with open(ini + '.tmp', 'w', encoding='utf-8') as f:
        f.write('\n'.join(kept) + '\n')
    os.replace(ini + '.tmp', ini)
    return server


def mail_end_box():
    step("E-mail : un envoi à chaque personne, sa boîte de fin dite avec son titre et son texte, une touche "
         "aussitôt après")
    server = start_smtp_server()
    menu('Outils', 'Diffusion par email')
    wait(role='combo box', new=True, timeout=20)  # the address column box
    tab_to('Sujet')
    type_('Rentrée')
    key('Tab')
    wait('Message', new=True)
    type_('Bonjour')
    tab_to('Envoyer', 'push button')
    key('Return', pause=0.2)
    wait('OK', 'push button', new=True, timeout=300)  # the end box
    told(r'Message envoyé correctement', within=300)
    unheard(r'^OK bouton\.?$', within=8)  # the box read as its button alone
    key('Return', pause=0.3)  # a key soon after the box
    wait(new=True, timeout=20)
    pump(3)
    server.terminate()
    server.wait()


def jobs_hour():
    two_cells_typed()
    long_import()
    mail_end_box()


step('Démarrage : les deux messages du premier lancement')
# The first box may take the focus before this script listens (a loaded machine): its OK is pressed
# after a while all the same.
for _ in range(100):
    pump(0.2)
    if focus['role'] == 'push button' and focus['name'] == 'OK':
        break
pump(0.8)
key('Return')
wait('OK', 'push button', new=True)
key('Return')
wait(timeout=30, new=True)
pump(2)

step('Menus par leur lettre : Alt et la lettre soulignée ouvre chaque menu')
for letter, first in (('f', 'Nouveau visagerie'), ('e', 'Copier les données'), ('a', 'Ajuster la largeur'),
                      ('p', 'Capturer des photos'), ('o', 'Diffusion par email'), ('r', 'Couleurs'),
                      ('i', "Sommaire de l'aide")):
    key('alt+' + letter)
    wait(first, 'menu item', new=True)
    key('Escape', pause=0.5)
    key('Escape', pause=0.5)
wait('Personnes du visagerie')


def menus_heard_by_name():
    """Alt+F opens "Fichier", which stays open and is heard by its name, then its first entry; Right
    goes from menu to menu, each heard by its name then its entry, the grid never taking the focus
    between them."""
    step('Menus : Alt+F ouvre Fichier, dit par son nom puis sa première entrée, et reste ouvert ; '
         'Droite passe de menu en menu sans revenir à la grille')
    for attempt in range(4):  # a screen reader that listens to the keys hands Alt on late: every try
        heard(r'Fichier.*Nouveau visagerie', 'alt+f', pause=1.5)
        wait('Nouveau visagerie', 'menu item', new=True)
        stays(1.5)
        if attempt < 3:
            key('Escape', pause=0.5)
            key('Escape', pause=0.8)
    for name, first in (('Edition', 'Copier les données'), ('Affichage', 'Ajuster la largeur'),
                        ('Photos', 'Capturer des photos'), ('Outils', 'Diffusion par email')):
        heard(name + (r'.*' + first if first else ''), 'Right', pause=1.5)
        grid = [s for s in seen if s[0] > focus['mark'] and s[1] in ('table', 'table cell')]
        if grid or focus['role'] != 'menu item':
            say('FAIL', 'Right from menu to menu: the focus went to [%s] %s' % (focus['role'], focus['name']))
            sys.exit(1)
    key('Escape', pause=0.5)
    key('Escape', pause=0.8)
    wait('Personnes du visagerie')


menus_heard_by_name()

step("Assistant : un visagerie saisi ligne par ligne, colonne Service")
menu('Fichier', 'Assistant de création de visageries')
wait('Créer votre visagerie', 'radio button')
key('Tab')
wait('Nom de sauvegarde')
type_('Equipe')
key('Tab')
wait('Noms des colonnes')
type_('Service')
key('Tab')
wait('Lancer la création', 'push button')
key('Return')
wait('Personnes du visagerie', timeout=30, new=True)

step('Trois personnes tapées : Nom, Tab, Prénom, Tab, Service, Entrée')
for nom, prenom, service in (('Martin', 'Émile', 'Accueil'), ('Bernard', 'Chloé', 'Quai'),
                             ('Dubois', 'Hugo', 'Atelier')):
    menu('Edition', 'Ajouter une personne')
    wait(new=True)
    type_(nom)
    key('Tab')
    type_(prenom)
    key('Tab')
    type_(service)
    key('Return')
    key('Up', 'Down', 'Right', 'Left', pause=0.8)
# SCREENREADER_PART=jobs: the start, the three persons, then the jobs' steps alone.
def quit_program():
    step('Quitter : Fichier > Quitter')
    menu('Fichier', 'Quitter')
    pump(3)
    step('Fin')
    pump(1)


if os.environ.get('SCREENREADER_PART') == 'jobs':
    jobs_hour()
    quit_program()
    sys.exit(0)
step('Grille : Tab en sort, Maj+Tab y revient, la cellule dite avec sa colonne')
key('Tab', pause=1.2)
heard(HEAR['grid cell'], 'shift+Tab', pause=1.2)
wait('Personnes du visagerie')


def grid_home_told():
    """Home in the grid goes to the row's first cell, heard as the arrows' cells are."""
    step('Grille : Origine va à la première cellule de la ligne, dite')
    key('Right', pause=0.8)
    heard(r'Martin|Bernard|Dubois', 'Home', pause=1.2)


grid_home_told()

step('Tri : Outils > Trier les données, décroissant puis croissant, Echap ferme la fenêtre (elle trie à '
     'chaque choix)')
menu('Outils', 'Trier les données')
wait('Niveau 1 de tri', 'combo box', new=True)
told(r'Niveau 1 de tri.*vide', within=8)  # a list without a value says so
key('Down', pause=1)
key('Tab')
wait('Croissant', 'radio button', new=True)
key('Right', pause=1)
key('Left', pause=1)
heard(HEAR['grid cell'], 'Escape', within=5)  # the window closed: the grid's cell, with its column
wait(new=True)
pump(1)

step('PDF : Fichier > Créer un fichier PDF, une personne décochée dans le choix des données')
menu('Fichier', 'Créer un fichier PDF', HEAR['pdf opens'])
wait('Nom du fichier PDF', new=True, timeout=30)
told(HEAR['pdf name whole'], within=8)


def pdf_tab(name):
    """The PDF dialog's tabs are one tab list: Tab comes to the tab of the page shown (once), the
    arrows go from tab to tab, each heard by its name as its page shows."""
    tab_to('', 'page tab')
    tabs = ['%d - ' % n for n in range(1, 12)]
    for _ in range(12):
        if focus['role'] == 'page tab' and focus['name'].startswith(name):
            return
        at = next((i for i, t in enumerate(tabs) if focus['name'].startswith(t)), 0)
        to = next(i for i, t in enumerate(tabs) if name.startswith(t))
        shown = re.escape(tabs[at + (1 if to > at else -1)])
        heard(shown, 'Right' if to > at else 'Left', pause=2.5)  # a page shown the first time is long to hear
        if focus['role'] != 'page tab':
            say('FAIL', 'an arrow on the PDF tabs left them: [%s] %s' % (focus['role'], focus['name']))
            sys.exit(1)
    say('FAIL', 'the arrows never reach the tab %r' % name)
    sys.exit(1)


step('PDF : les onglets sont une liste, un seul arrêt de Tab, les flèches vont de l\'un à l\'autre')
tab_to('', 'page tab')
key('shift+Tab', pause=0.6)
key('Tab', pause=0.8)
first_tab = focus['name']
key('Tab', pause=0.8)
if focus['role'] == 'page tab':
    say('FAIL', 'Tab went from the tab %r to the tab %r' % (first_tab, focus['name']))
    sys.exit(1)
key('shift+Tab', pause=0.8)
tab_to('Créer le visagerie PDF')
key('Return')
wait('OK', 'push button', new=True)  # no sort column yet: the box says so
key('Return')
wait(new=True)
pdf_tab('5 - Tri')
key('Tab')
tab_to('', 'combo box')
key('Down', pause=1)
step('PDF : onglet 3 - Filtres, Espace décoche puis recoche le champ Service')
pdf_tab('3 - Filtres')
into_table()
told(HEAR['field grid'])
pump(1)
shot('pdf-filtres')
heard(MARK, 'space')
heard(MARK, 'space')
step('Choix des données du PDF : Espace décoche une personne')
tab_to('Créer le visagerie PDF')
key('Return')
wait('Sélectionner les données', new=True, timeout=30)
tab_in(HEAR['choice window'])
key('Down', pause=0.8)
heard(MARK, 'space')
tab_to('Créer le fichier', 'push button', stops=8)
key('Return')
wait('OK', 'push button', new=True, timeout=120)  # a box once the file is written
pump(3)  # the screen reader catches up with the export's events
key('Return', pause=3)
shot('pdf-dialog-after-export')
key('Escape', pause=1)
wait(new=True)

step('Pages Web : Fichier > Créer des pages Web, le nombre de photos par largeur, Parcourir')
menu('Fichier', 'Créer des pages Web', HEAR['web opens'])
wait(new=True, timeout=30)
focus_told()
tab_to('Nombre de photographies par largeur')
key('Up', pause=1)
key('Down', pause=1)
tab_to('Parcourir')
heard(HEAR['web folder panel'], 'Return', pause=1.5)  # the folder panel over the tabs
key('Return', pause=1.5)  # and closed again
step('Pages Web : onglet 2 - Filtres, Espace décoche puis recoche le champ Service')
tab_to('', 'page tab list')
key('Right', pause=0.8)
into_table()
told(HEAR['field grid'])
pump(1)
shot('web-filtres')
heard(MARK, 'space')
heard(MARK, 'space')
key('Escape', pause=1)
wait('Personnes du visagerie', new=True)

step("Impression : Fichier > Impression du visagerie, son nom et son premier champ dits à l'ouverture")
menu('Fichier', 'Impression du visagerie ...', [e for e in HEAR['print opens'] if e])
wait(new=True, timeout=30)
focus_told()
key('Escape', pause=1)
wait('Personnes du visagerie', new=True)

step('E-mail : Outils > Diffusion par email')
menu('Outils', 'Diffusion par email')
wait(role='combo box', new=True, timeout=20)  # the address column box, never "Envoyer"
key('Return')
stays(3)  # an Enter at the opening mails nobody: no question, no box
tab_to('Destinataires')
told(HEAR['mail recipients'])
key('Down', pause=0.8)
tab_to('Sujet')
told(HEAR['mail subject whole'])
type_('Bienvenue')
key('Tab')
wait('Message', new=True)
type_('Bonjour à tous')
key('shift+Tab', pause=0.8)
heard(HEAR['mail message'], 'Tab')  # the message's text, heard as Tab comes onto it
tab_to('', 'combo box')
key('Down', pause=0.8)
key('Up', pause=0.8)
key('Escape', pause=1)
wait('Personnes du visagerie', new=True)

step('Fiche : Affichage > Fiche de la personne, parcourue aux flèches, une valeur modifiée par F2, '
     'une case A publier décochée puis recochée, la fiche suivante')
menu('Affichage', 'Fiche de la personne', entry_heard=HEAR['card entry'])
wait('Fiche de', 'table', new=True, timeout=20)  # the card's fields, on the first value
tab_in(HEAR['card'])
key('Down', pause=0.8)
key('Up', pause=0.8)
heard(HEAR['card editor'], 'F2')
wait(role='text', new=True)
type_(' Nord')
heard(HEAR['card after edit'], 'Return', pause=0.8)
key('Right', pause=0.8)
heard(MARK, 'space')
heard(MARK, 'space')
key('Left', pause=0.8)
tab_to('Fiche suivante', 'push button', stops=12)
heard(HEAR['card next'], 'space', pause=1.5)  # the next person told
shot('card-after-next')
key('Escape', pause=1)
wait('Personnes du visagerie', new=True)

step('Vue des pages : Affichage > Diaporama du visagerie, les pages tournées depuis la page, '
     'le bouton "Page suivante" et une liste')
menu('Affichage', 'Diaporama du visagerie')
wait(new=True, timeout=20)
PAGE = r'Page \d+/\d+'
heard(PAGE, 'Next')
heard(PAGE, 'Left')
tab_to('Page suivante', stops=16)
heard(PAGE, 'space', pause=1.5)
tab_to('', 'combo box', stops=8)  # the cells across
heard(PAGE, 'Prior', pause=1.5)
tour(4)

step("Organigramme : Affichage > Organigramme du visagerie, un noeud de l'arbre déployé par la flèche "
     "droite puis refermé par la flèche gauche")
menu('Affichage', 'Organigramme du visagerie')
wait(new=True, timeout=30)
for _ in range(12):
    if focus['role'] in ('tree', 'tree item', 'table cell'):
        break
    key('Tab', pause=0.5)
else:
    say('FAIL', 'Tab never reaches the tree')
    sys.exit(1)
told(HEAR['org chart'])
key('Down', pause=1)
heard('développé', 'Right', pause=1.5)
heard('réduit', 'Left', pause=1.5)
key('Escape', pause=1)
wait('Personnes du visagerie', new=True)

step('Photos > Traitement par lot des photos : chaque liste et chaque choix de la casse nommés par '
     'leur partie, l\'exemple dit quand il change')
menu('Photos', 'Traitement par lot des photos')
wait(new=True, timeout=20)
tab_to('Renommer les fichiers', 'check box', stops=20)  # ticked as the window opens
for part in (1, 2, 3):
    tab_to('Contenu de la partie %d' % part, stops=6)
    told(HEAR['batch part'] % part)
    heard(HEAR['batch example'], 'Down', pause=1.2)
    heard(HEAR['batch example'], 'Up', pause=1.2)
    heard(HEAR['batch case'] % part, 'Tab', pause=1.2)
    if part == 1:
        heard(HEAR['batch example'], 'Down', pause=1.2)
        heard(HEAR['batch example'], 'Up', pause=1.2)
shot('photo-batch')
key('Escape', pause=1)
wait('Personnes du visagerie', new=True)

step('Photos > Recherche automatique de photos : la fin de la recherche dite')
menu('Photos', 'Recherche automatique de photos')
wait(new=True, timeout=20)
tab_to('Lancer la recherche', 'push button', stops=30)
heard(HEAR['search end'], 'Return', pause=3, within=15)
wait(new=True, timeout=30)
pump(2)
if focus['role'] == 'push button' and focus['name'] == 'OK':  # a box at the end, if any
    key('Return', pause=2)

step('Préférences : Couleurs, puis chaque onglet')
menu('Préférences', 'Couleurs')
wait(role='page tab list', new=True, timeout=20)
for page in range(5):
    if page == 2:
        shot('preferences-photos')
    # Each control of the page once, back to the tabs, then the next tab; on "Colonnes", Space on
    # the second line of the list unticks it, a second Space ticks it again.
    for _ in range(30):
        key('Tab', pause=0.4)
        if focus['role'] == 'page tab list':
            break
        if focus['name'].startswith('Port'):
            told(HEAR['prefs port'])  # its text, selected, heard whole
        if focus['role'] == 'table' or focus['role'] == 'table cell':
            # The list comes in on a title: F2 opens its editor, told with its field; Enter gives the
            # cell back, told. Right, Right: the mark, which Space clears and ticks again.
            told(HEAR['prefs columns'])
            key('Down', pause=0.6)
            heard(HEAR['prefs title editor'], 'F2', pause=1.2)
            heard(HEAR['prefs title back'], 'Return', pause=1.2)
            key('Right', 'Right', pause=0.8)
            heard(MARK, 'space', pause=1.2)
            heard(MARK, 'space', pause=1.2)
    key('Right', pause=0.8)
key('Escape', pause=1)
wait('Personnes du visagerie', new=True)

step("Import d'un fichier texte au clavier seul : Documents/Classes/cm2.txt, hors du dossier de départ")
classes = os.path.join(OUT, 'home', 'Documents', 'Classes')
os.makedirs(classes, exist_ok=True)
with open(os.path.join(classes, 'autre.txt'), 'w', encoding='utf-8') as f:
    f.write('X*Y\r\n')
with open(os.path.join(classes, 'cm2.txt'), 'w', encoding='utf-8') as f:
    f.write('Leroy*Anne*CM2\r\nPetit*Louis*CM2\r\n')
choose_text_file('cm2.txt')
# The mapping: on the grid, Down to a row, Enter opens its list, Home takes "(aucune colonne)",
# Enter writes it, the focus back on the grid.
tab_to('Correspondance des champs', 'table', stops=6)
told(HEAR['import grid'])
for _ in range(3):
    heard(HEAR['import grid row'], 'Down', pause=1)
key('Return', pause=1.5)
wait(role='combo box', new=True)
key('Home', pause=1.5)
key('Return', pause=1.5)
wait(new=True)
tab_to("Lancer l'importation", 'push button', stops=12)
key('Return')
wait('Leroy', new=True, timeout=30)  # the new board's grid, on its first person
pump(2)

jobs_hour()
quit_program()

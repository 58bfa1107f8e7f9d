# What the screen-reader hour (scripts/screenreader_hour.py) checks on a visagerie with namesakes:
# the focus back where a box came from, nothing of the grid said as a window opens over it, the tabs
# heard as the arrows go from one to the next, a screen reader's press answered at once, the name
# search telling whom it found, and nothing said twice (SCREENREADER_PART=told plays them alone).
import os
import re
import select
import shutil
import subprocess
import sys
import time

from screenreader_keys import *  # noqa: F401,F403 (the keys, the waits, what must be heard)
from screenreader_keys import current_entry, focus, last_key
from screenreader_words import *  # noqa: F401,F403

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The persons of one name typed after the hour's three: the name search has several to go through.
NAMESAKES = (('Martin', 'Lucie', 'Quai'), ('Martin', 'Hugo', 'Atelier'))


def namesakes_typed():
    step('Deux homonymes tapés : Martin Lucie et Martin Hugo')
    type_persons(NAMESAKES, 'Up', 'Down')


# A screen reader's press of a menu entry, made in a process of its own: the accessibility bus
# answers the press only once the program has handled it, and the window the entry opens must be
# closed by keys meanwhile. Prints the seconds the press waited for its answer.
PRESS = r'''
import sys, time, gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
Atspi.set_timeout(60000, 60000)
top, entry = sys.argv[1], sys.argv[2]
desktop = Atspi.get_desktop(0)
app = next(desktop.get_child_at_index(i) for i in range(desktop.get_child_count())
           if (desktop.get_child_at_index(i).get_name() or "").lower().startswith("ombrix"))
# Only the way to the menus is walked (the window, its menu bar, a menu): a walk of the grid's
# cells would take long.
WAY = ("application", "frame", "filler", "menu bar", "menu", "popup menu", "menu item")
def find(node, role, name, depth=0):
    if depth > 8 or node is None:
        return None
    try:
        if node.get_role_name() == role and (name is None or (node.get_name() or "") == name):
            return node
        if node.get_role_name() not in WAY:
            return None
        for i in range(node.get_child_count()):
            found = find(node.get_child_at_index(i), role, name, depth + 1)
            if found:
                return found
    except Exception:
        return None
    return None
bar = find(app, "menu bar", None)
menu = find(bar, "menu item", top) if bar else None
item = find(menu, "menu item", entry) if menu else None
if item is None:
    print("NOTFOUND")
    sys.exit(2)
action = item.get_action_iface()
names = [action.get_action_name(i) for i in range(action.get_n_actions())]
index = names.index("press") if "press" in names else 0
print("READY", flush=True)
start = time.time()
action.do_action(index)
print("%.2f" % (time.time() - start), flush=True)
'''


def read_line(process, seconds):
    """The next line `process` prints within `seconds` (None when none comes), the events pumped
    meanwhile."""
    end = time.time() + seconds
    while time.time() < end:
        ready, _, _ = select.select([process.stdout], [], [], 0.05)
        if ready:
            return process.stdout.readline().strip()
        pump(0.05)
    return None


def pressed_by_screen_reader(top, entry, window, close=('Escape',)):
    """A screen reader presses the entry `entry` of the menu `top` (its "press" action, no key): the
    press is answered at once (within 2 s), and the window `window` opens after it (its focus awaited,
    then closed by `close`)."""
    press = subprocess.Popen(['/usr/bin/python3', '-c', PRESS, top, entry], stdout=subprocess.PIPE, text=True)
    if read_line(press, 60) != 'READY':
        say('FAIL', 'the entry %r > %r was not found on the accessibility bus' % (top, entry))
        sys.exit(1)
    focus['mark'] = focus['n']
    last_key['stamp'] = stamp()
    answered = read_line(press, 4)
    wait(window, new=True, timeout=20)
    pump(1)
    for k in close:
        key(k, pause=1)
    if answered is None:
        out, _ = press.communicate(timeout=60)
        say('FAIL', 'the press of %r > %r was answered only once its window had closed (after %s s)'
            % (top, entry, out.strip()))
        sys.exit(1)
    press.wait(timeout=10)
    if not re.match(r'[\d.]+$', answered) or float(answered) > 2:
        say('FAIL', 'the press of %r > %r: %r' % (top, entry, answered))
        sys.exit(1)
    say('STEP', 'press of %s > %s answered in %s s' % (top, entry, answered))


def presses_answered():
    step('Un lecteur d\'écran appuie sur "A propos de Ombrix" et "Configuration de l\'impression ..." '
         '(son action "press", sans touche) : la réponse vient aussitôt, la fenêtre s\'ouvre ensuite')
    pressed_by_screen_reader('Aide', 'A propos de Ombrix', 'OK')
    wait('Personnes du visagerie', new=True)
    pressed_by_screen_reader('Fichier', "Configuration de l'impression ...", None)
    wait('Personnes du visagerie', new=True)
    pump(1)


def name_search_told():
    step('Recherche par le nom : "mar" dans "Nom et/ou prénom", puis "Nom suivant", la personne trouvée '
         'dite à chaque fois, puis qu\'aucune autre ne l\'est ; puis "Martin" tapé vite (60 ms la touche), '
         'chaque lettre gardée')
    tab_to('Recherche sur', stops=12)
    # The mode's list: each arrow says the mode chosen, never the list's name and count again.
    heard(r'Prénom', 'Down', pause=1.2)
    unheard(r'Liste à \d+ éléments', within=2, at=last_key['stamp'])
    heard(r'\bNom\b', 'Up', pause=1.2)
    unheard(r'Liste à \d+ éléments', within=2, at=last_key['stamp'])
    tab_to('Nom et/ou prénom', stops=4)
    expect(r'Personne trouvée : Martin Émile', within=5)
    type_('mar')
    pump(1.5)
    tab_to('Nom suivant', 'push button', stops=6)
    # The persons stand sorted by name, then first name: Martin Hugo before Martin Lucie.
    heard(r'Personne trouvée : Martin Hugo', 'space', pause=1.5)
    heard(r'Personne trouvée : Martin Lucie', 'space', pause=1.5)
    heard(r'Aucune autre personne', 'space', pause=1.5)
    # Back to the search's field, emptied.
    tab_to('Nom et/ou prénom', stops=8)
    key('ctrl+a')
    key('BackSpace', pause=1)
    # A name typed fast (60 ms a key) with the screen reader listening: every letter is kept, so the
    # search finds her and never says that no one is called by a name cut short.
    at = stamp()
    type_('Martin', delay=60)
    unheard(r'Aucune personne trouvée', within=6, at=at)
    expect(r'Personne trouvée : Martin', within=6, at=at)
    pump(1.5)
    # The search emptied: back to the grid.
    key('ctrl+a')
    key('BackSpace', pause=1)
    into_table(stops=12)
    pump(1)


def cell_editor_said_once():
    step('Grille : F2 ouvre la saisie de la cellule, dite une fois ; Echap la ferme, la cellule dite une fois')
    # What F2 makes said, up to Escape; then what Escape makes said.
    key('F2', pause=2)
    once(r'Martin|Bernard|Dubois|Émile|Chloé|Hugo|Lucie', within=1.9, at=last_key['stamp'])
    key('Escape', pause=2)
    once(GRID_CELL_WORDS, within=1.9, at=last_key['stamp'])


def preferences_told():
    step('Préférences : ouverture sans la cellule de la grille, les onglets dits aux flèches, le titre en '
         'saisie dit une fois, le port refusé puis le focus revenu sur "Port"')
    menu('Préférences', 'Couleurs', ['Préférences'])
    unheard(GRID_CELL_WORDS, within=4, at=last_key['stamp'])
    wait(role='page tab list', new=True, timeout=20)
    pump(1)
    for name in ('Colonnes', 'Photos', 'Options', 'Connexion'):
        heard(name, 'Right', pause=1.5)
    heard('Options', 'Left', pause=1.5)
    key('Left', pause=1)
    key('Left', pause=1)
    # The columns' list: F2 on a title, its editor said once.
    tab_to('', 'table', stops=12)
    key('Down', pause=0.8)
    heard(HEAR['prefs title editor'], 'F2', pause=1.5)
    once(r'(Service|Colonne n°\d)', within=1.4, at=last_key['stamp'])  # up to Escape
    key('Escape', pause=1.2)
    # The port refused, then the focus back on it: the digits typed go to it.
    for _ in range(12):
        if focus['role'] == 'page tab list':
            break
        key('shift+Tab', pause=0.4)
    for _ in range(3):
        key('Right', pause=1)
    tab_to('Port', stops=20)
    key('ctrl+a')
    type_('12a')
    heard(r'Le port du serveur SMTP doit être un nombre entier', 'Return', pause=1.5, within=6)
    wait('OK', 'push button', new=True)
    heard(r'Port', 'Return', pause=1.5)
    # The box gone, Préférences comes back: nothing of the grid underneath before it.
    unheard(GRID_CELL_WORDS, within=3, at=last_key['stamp'])
    wait('Port', new=True)
    type_('8725')
    unheard(r'Nom, |Nom : ', within=1.9)  # no cell editor of the grid opened by them
    stays(2)
    if not focus['name'].startswith('Port'):
        say('FAIL', 'the digits went elsewhere: [%s] %s' % (focus['role'], focus['name']))
        sys.exit(1)
    key('Escape', pause=1.5)
    wait('Personnes du visagerie', new=True)
    once(GRID_CELL_WORDS, within=3, at=last_key['stamp'])
    pump(1)


def tabs_heard(entry, top, window):
    step('%s : les onglets dits aux flèches' % window)
    menu(top, entry, [window])
    unheard(GRID_CELL_WORDS, within=4, at=last_key['stamp'])
    wait(new=True, timeout=30)
    tab_to('', 'page tab list', stops=30)
    shown = focus['name']
    heard(r'onglet', 'Right', pause=2)
    if focus['role'] not in ('page tab list', 'page tab'):
        say('FAIL', 'an arrow on the tabs of %s left them: [%s] %s' % (window, focus['role'], focus['name']))
        sys.exit(1)
    heard(r'onglet', 'Left', pause=2)
    say('STEP', 'tabs of %s from %r' % (window, shown))
    key('Escape', pause=1.5)
    wait('Personnes du visagerie', new=True)
    pump(1)


def choice_marks_once():
    step('Fenêtre de choix du PDF : chaque case dite une fois')
    menu('Fichier', 'Créer un fichier PDF', HEAR['pdf opens'])
    wait('Nom du fichier PDF', new=True, timeout=30)
    tab_to('Créer le visagerie PDF')
    key('Return')
    wait(new=True, timeout=30)
    if focus['role'] == 'push button' and focus['name'] == 'OK':  # no sort column yet
        key('Return')
        wait('Niveau 1 de tri', 'combo box', new=True)
        key('Down', pause=1)
        tab_to('Créer le visagerie PDF')
        key('Return')
    wait('Sélectionner les données', new=True, timeout=30)
    into_table()
    key('Down', pause=1)
    once(MARK, within=2.5)
    heard(MARK, 'space', pause=2.5)
    once(MARK, within=2.5)
    heard(MARK, 'space', pause=2.5)
    key('Escape', pause=1.5)
    key('Escape', pause=1.5)
    wait('Personnes du visagerie', new=True)
    pump(1)


def photo_dialog_told():
    step('Sélection et retouche de la photo : la liste des fichiers s\'ouvre sur la photo de la personne '
         '(bernard.jpg, pas a_bernard.jpg) ; la première flèche après l\'ouverture d\'un dossier avance')
    folder = os.path.join(OUT, 'home', 'Documents', 'Kavel', 'Ombrix')
    os.makedirs(os.path.join(folder, 'Classe', 'Sortie'), exist_ok=True)
    sample = os.path.join(ROOT, 'tests', 'pdf', 'fuzz', 'corpus', 'jpeg', 'baseline.jpg')
    for name in ('a_bernard.jpg', 'bernard.jpg'):
        shutil.copyfile(sample, os.path.join(folder, name))
    into_table()
    key('ctrl+Home', pause=1)
    if not focus['name'].startswith('Bernard'):
        say('FAIL', 'the first person is not Bernard: [%s] %s' % (focus['role'], focus['name']))
        sys.exit(1)
    menu('Photos', 'Sélection et retouche individuelles')
    wait(new=True, timeout=20)
    tab_to('Fichiers', stops=12)
    for _ in range(4):
        if focus['name'] == 'bernard.jpg':
            break
        key('Down', pause=1.5)
    tab_to('Copier référence image vers grille', 'push button', stops=12)
    key('Return', pause=1.5)
    wait('Personnes du visagerie', new=True, timeout=20)
    pump(1)
    menu('Photos', 'Sélection et retouche individuelles')
    wait(new=True, timeout=20)
    tab_to('Dossiers', stops=12)
    for _ in range(6):
        if focus['name'] == 'Classe':
            break
        key('Down', pause=1.5)
    heard(r'Dossier ouvert : Classe', 'Return', pause=2)
    heard(r'Sortie', 'Down', pause=1.5)
    unheard(r'Dossier parent', within=1.4, at=last_key['stamp'])  # up to the next key
    key('Up', pause=1.5)  # back on "..", then up again
    heard(r'Dossier ouvert : Ombrix', 'Return', pause=2)
    tab_to('Fichiers', stops=6)
    told(r'\bbernard\.jpg')
    if current_entry() != 'bernard.jpg':
        say('FAIL', 'the file list opened on %r, not on her own photo bernard.jpg' % current_entry())
        sys.exit(1)
    shot('photo-selection-told')
    key('Escape', pause=1.5)
    wait('Personnes du visagerie', new=True)
    pump(1)


def told_hour():
    namesakes_typed()
    presses_answered()
    name_search_told()
    cell_editor_said_once()
    preferences_told()
    tabs_heard('Créer des pages Web', 'Fichier', 'Créer un visagerie pour internet')
    tabs_heard('Recherche automatique de photos', 'Photos', 'Rechercher des photographies')
    choice_marks_once()
    photo_dialog_told()

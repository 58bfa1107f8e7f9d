#!/usr/bin/python3
# A first hour at the keyboard, as a person using a screen reader spends it: real X keys (xdotool),
# each step waiting for the focus to land on the control it expects, read through AT-SPI.
# Prints each step and each focus change, with the time, for screenreader-run.sh to merge with
# what the screen reader said. Exits non-zero when the focus does not come where it should.
# The keys and waits are in screenreader_keys.py, what must be heard in screenreader_words.py, the
# jobs (a long import, an e-mail send) in screenreader_jobs.py, what is told on a visagerie with namesakes
# (the focus after a box, tabs, presses, the name search) in screenreader_told.py.
import os
import re
import sys

from screenreader_keys import *  # noqa: F401,F403
from screenreader_keys import focus, last_key, seen
from screenreader_words import *  # noqa: F401,F403
from screenreader_jobs import jobs_hour
from screenreader_told import told_hour
from screenreader_windows import photo_window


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
type_persons((('Martin', 'Émile', 'Accueil'), ('Bernard', 'Chloé', 'Quai'), ('Dubois', 'Hugo', 'Atelier')),
             'Up', 'Down', 'Right', 'Left')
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
# SCREENREADER_PART=told: the start, the persons and their namesakes, then the checks of what is
# told (focus after a box, tabs, presses, the name search, nothing said twice).
if os.environ.get('SCREENREADER_PART') == 'told':
    told_hour()
    quit_program()
    sys.exit(0)
step('Grille : Tab en sort, Maj+Tab y revient, la cellule dite avec sa colonne')
key('Tab', pause=1.2)
heard(HEAR['grid cell'], 'shift+Tab', pause=1.2)
wait('Personnes du visagerie')


def opens_over_grid():
    """The window a menu entry just opened is heard without the grid's cell: a cell is told when the
    user comes to it, not as a window opens over it. (Short: the cell is heard again, rightly, once the
    window is closed.)"""
    unheard(GRID_CELL_WORDS, within=1.2, at=last_key['stamp'])


def grid_home_told():
    """Home in the grid goes to the row's first cell, heard as the arrows' cells are."""
    step('Grille : Origine va à la première cellule de la ligne, dite')
    key('Right', pause=0.8)
    heard(r'Martin|Bernard|Dubois', 'Home', pause=1.2)


grid_home_told()
told_hour()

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
opens_over_grid()
wait('Nom du fichier PDF', new=True, timeout=30)
told(HEAR['pdf name whole'], within=8)
step('PDF : le répertoire lu en entier, depuis son début')
tab_to('Répertoire', 'text', stops=6)
told(HEAR['pdf folder whole'])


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
# The focus where the message is answered: the sort tab's first level, not back on "Créer".
wait('Niveau 1 de tri', 'combo box', new=True)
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
unheard(GRID_CELL_WORDS, within=4, at=last_key['stamp'])  # the grid's cell between the job and its box
pump(3)  # the screen reader catches up with the export's events
key('Return', pause=3)
unheard(GRID_CELL_WORDS, within=3, at=last_key['stamp'])  # nor between the end box and the next
shot('pdf-dialog-after-export')
key('Escape', pause=1)
wait(new=True)

step('Pages Web : Fichier > Créer des pages Web, le nombre de photos par largeur, Parcourir')
menu('Fichier', 'Créer des pages Web', HEAR['web opens'])
opens_over_grid()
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
opens_over_grid()
wait(new=True, timeout=30)
focus_told()
key('Escape', pause=1)
wait('Personnes du visagerie', new=True)

step('E-mail : Outils > Diffusion par email')
menu('Outils', 'Diffusion par email')
opens_over_grid()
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
unheard(BARE_STATE_AT_ROW_END, within=5)  # each row read ends on what its mark means
key('Down', pause=0.8)
key('Up', pause=0.8)
heard(HEAR['card editor'], 'F2')
wait(role='text', new=True)
type_(' Nord')
heard(HEAR['card after edit'], 'Return', pause=0.8)
key('Right', pause=0.8)
heard(PUBLISHED, 'space')
heard(PUBLISHED, 'space')
key('Left', pause=0.8)
tab_to('Fiche suivante', 'push button', stops=12)
heard(HEAR['card next'], 'space', pause=1.5)  # the next person told
shot('card-after-next')
key('Escape', pause=1)
wait('Personnes du visagerie', new=True)

step('Vue des pages : Affichage > Diaporama du visagerie, les pages tournées depuis la page, '
     'le bouton "Page suivante" et une liste')
menu('Affichage', 'Diaporama du visagerie', HEAR['page view opens'])
wait(new=True, timeout=20)
PAGE = r'Page \d+/\d+'
heard(PAGE, 'Next')
heard(PAGE, 'Left')
tab_to('Page suivante', stops=16)
heard(PAGE, 'space', pause=1.5)
tab_to('', 'combo box', stops=8)  # the cells across
heard(PAGE, 'Prior', pause=1.5)
tour(4)

step("Organigramme : Affichage > Organigramme du visagerie juste après Echap sur la vue des pages, un "
     "noeud de l'arbre déployé par la flèche droite puis refermé par la flèche gauche, une personne jamais "
     "dite étendue")
menu('Affichage', 'Organigramme du visagerie')
opens_over_grid()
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
heard(PERSONS, 'Down', pause=1.2)  # a person of the node, with nothing under it
unheard(LEAF_EXPANDED, within=2, at=last_key['stamp'])
pump(1.5)  # the next key after that time: the node it goes back to is expanded, and said so
key('Up', pause=1.2)  # the node again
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

photo_window()

step('Photos > Recherche automatique de photos : la fin de la recherche dite')
menu('Photos', 'Recherche automatique de photos')
opens_over_grid()
wait(new=True, timeout=20)
tab_to('Lancer la recherche', 'push button', stops=30)
heard(HEAR['search end'], 'Return', pause=3, within=15)
wait(new=True, timeout=30)
pump(2)
if focus['role'] == 'push button' and focus['name'] == 'OK':  # a box at the end, if any
    key('Return', pause=2)

step('Préférences : Couleurs, juste après la fin de la recherche de photos, puis chaque onglet')
menu('Préférences', 'Couleurs')
opens_over_grid()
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

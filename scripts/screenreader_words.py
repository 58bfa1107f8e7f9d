# What the screen-reader hour (scripts/screenreader_hour.py) must hear, window by window: regular
# expressions, letter case ignored, checked by screenreader-run.sh against what Orca said.
from screenreader_keys import cell


MARK = r'(^|\| )(notification )?(non )?coché\.?( \||$)'  # a mark heard as its state in words, alone
# The person card's "A publier" marks, said as what they mean; a card row read whole ending on a bare
# state ("Nom | Martin | coché") names nothing.
PUBLISHED = r'(^|\| )(notification )?(non )?publié\.?( \||$)'
BARE_STATE_AT_ROW_END = r'\| (non )?coché\.?$'

# What must be heard, window by window (regular expressions, letter case ignored). The persons typed
# below, their services, the columns of the board.
PERSONS = r'Martin|Bernard|Dubois'
FIRST_NAMES = r'Émile|Chloé|Hugo'
SERVICES = r'Accueil|Quai|Atelier'
COLUMNS = r'\bNom\b|Prénom|Service'
VALUES = '|'.join((PERSONS, FIRST_NAMES, SERVICES))
# The main grid's cell told in words ("Nom : Martin"): heard when the user comes to the grid, never as a
# window opens over it or between two boxes.
GRID_CELL_WORDS = r'(^|\| )(notification )?(%s) : (%s)' % (COLUMNS, VALUES)
# A node of the org chart read expanded: never a person, who has nothing under them.
LEAF_EXPANDED = r'(?<!\w)(étendu|expanded)(?!\w)'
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
    'card': cell(r'Nom|Prénom|Service|Valeur|Champ', VALUES + r'|publié'),
    # A cell's editor, read by its focus: its field, its role, its value ("Service texte. | Quai.").
    'card editor': r'(%s)\b.* texte\. \| (%s)' % (COLUMNS, VALUES),
    'card after edit': r'Nord',
    'card next': PERSONS,
    'org chart': r'Equipe|' + VALUES,
    'prefs columns': cell(r'Libellé actuel|Nouveau libellé|A afficher', r'Service|Colonne n°\d|coché'),
    'prefs title editor': r'(Service|Colonne n°\d)\b.* texte\. \| (Service|Colonne n°\d)',
    'prefs title back': r'Nouveau libellé : (Service|Colonne n°\d)',
    'prefs port': r'Port.*\b25\b',
    # The text import's field grid: its titles as its header, each cell with its value.
    'import grid': cell(r'Colonne|Champ correspondant dans le fichier texte', r'Champ n°\d|aucune colonne|Nom|Prénom'),
    'import grid row': r'Champ n°\d|aucune colonne|\bNom\b|Prénom|Colonne n°\d|Répertoire',
    # The batch processing of photos: each list and group named for its part, the example told.
    'batch part': r'Contenu de la partie %d du nom',
    'batch case': r'Choix de la casse de la partie %d du nom',
    'batch example': r'Exemple : ',
    # The PDF dialog's folder, read whole from its start (not what follows an ellipsis).
    'pdf folder whole': r'Répertoire.*/tmp/\S*home',
    # The progress window of a send: its name and text as it shows, then its progress.
    'progress window': r'Veuillez patienter',
    'progress': r'\d+ pour cent',
    # A key or close the progress window of a send refuses, answered.
    'sending refused': r'Envoi en cours',
    # A board opened from the recent files, a board saved under another name.
    'board opened': r'Visagerie \w+ ouvert, \d+ personnes?',
    'board saved': r'Visagerie enregistré sous',
    # The page view, named by what it is as it opens (its caption is the main window's).
    'page view opens': [r'Diaporama du visagerie'],
    # The photo selection window: its file list, each file said as the arrows choose it.
    'photo list': r'Fichiers|a_martin',
    'photo chosen': r'%s\.jpg',
    # The photo search: its end.
    'search end': r'Recherche des photos terminée',
}

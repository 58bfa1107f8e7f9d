# Windows of the screen-reader hour (scripts/screenreader_hour.py) that live in a module of their own:
# the photo selection window.
import os
import shutil

from screenreader_keys import OUT, focus, heard, key, menu, shot, step, tab_to, told, wait
from screenreader_words import HEAR

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def photo_window():
    """Photos > Sélection et retouche individuelles, on a folder of two photos: Tab into the file
    list, the first Down says the file it chooses (the list stood on it already, unchosen) and the
    selection tab previews it."""
    step('Photos > Sélection et retouche individuelles : la première flèche dans "Fichiers" dit le fichier '
         'choisi, son aperçu sur l\'onglet Sélection')
    folder = os.path.join(OUT, 'home', 'Documents', 'Kavel', 'Ombrix')
    os.makedirs(folder, exist_ok=True)
    sample = os.path.join(ROOT, 'tests', 'pdf', 'fuzz', 'corpus', 'jpeg', 'baseline.jpg')
    for name in ('a_martin.jpg', 'b_bernard.jpg'):
        shutil.copyfile(sample, os.path.join(folder, name))
    menu('Photos', 'Sélection et retouche individuelles')
    wait(new=True, timeout=20)
    tab_to('Fichiers', stops=12)
    told(HEAR['photo list'])
    heard(HEAR['photo chosen'] % 'a_martin', 'Down', pause=1.5)
    shot('photo-selection')
    heard(HEAR['photo chosen'] % 'b_bernard', 'Down', pause=1.5)
    key('Escape', pause=1)
    wait('Personnes du visagerie', new=True)
    if focus['role'] not in ('table', 'table cell'):
        wait(role='table cell', new=False)

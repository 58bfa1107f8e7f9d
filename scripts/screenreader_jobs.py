# The jobs of the screen-reader hour and their late words: two cells typed in a row, a long import,
# an e-mail send with its progress and its end box, the keys a send refuses heard
# (SCREENREADER_PART=jobs plays them alone).
import os
import re
import subprocess
import sys
import threading

from screenreader_keys import *  # noqa: F401,F403 (the keys, the waits, what must be heard)
from screenreader_words import *  # noqa: F401,F403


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


def start_smtp_server(refused=(), hold=None, hold_seconds=10.0):
    """A loopback SMTP server (the tests' own) on a free port of 127.0.0.1, refusing the addresses
    `refused`; the program's e-mail settings pointed at it. With `hold`, a server that answers slowly:
    each message waits, once its text has come, until the file `hold` is made anew (at most
    `hold_seconds`)."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'support', 'smtp_test_server.py')
    folder = os.path.join(OUT, 'smtp')
    os.makedirs(folder, exist_ok=True)
    command = ['/usr/bin/python3', '-u', script, '--folder', folder, '--mode', 'plain', '--no-parse']
    for address in refused:
        command += ['--reject', address]
    if hold:
        command += ['--hold', hold, '--hold-seconds', str(hold_seconds)]
    server = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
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
    # The progress window named as it shows, its progress said while the messages go (a screen
    # reader says a bar's new value once in ten seconds at most), not once and then silence.
    expect(HEAR['progress window'], within=8)
    expect(HEAR['progress'], within=8)
    key('Return', pause=0.2)
    pump(6)
    expect(HEAR['progress'], within=6)
    wait('OK', 'push button', new=True, timeout=300)  # the end box
    told(r'Message envoyé correctement', within=300)
    unheard(r'^OK bouton\.?$', within=8)  # the box read as its button alone
    key('Return', pause=0.3)  # a key soon after the box
    wait(new=True, timeout=20)
    pump(3)
    server.terminate()
    server.wait()


def mail_refused():
    step("E-mail : une adresse refusée par le serveur, sa boîte dite ; après son OK la fenêtre de "
         "progression revient, sa ligne dite une fois")
    server = start_smtp_server(refused=['eleve002@example.org'])
    menu('Outils', 'Diffusion par email')
    wait(role='combo box', new=True, timeout=20)
    tab_to('Sujet')
    type_('Sortie')
    key('Tab')
    wait('Message', new=True)
    type_('Bonjour')
    tab_to('Envoyer', 'push button')
    key('Return', pause=0.2)
    wait('OK', 'push button', new=True, timeout=120)  # the refusal's box
    told(r"Erreur dans l'envoi par email", within=8)
    # The progress window back, its line said (the run fails on a line said twice in a row).
    heard(r'Envoi par email du visagerie', 'Return', pause=0.2, within=8)
    wait(role='combo box', new=True, timeout=300)  # the e-mail window back once the send has ended
    pump(2)
    key('Escape', pause=1)
    wait('Personnes du visagerie', new=True, timeout=20)
    pump(1)
    server.terminate()
    server.wait()


class Releaser:
    """Lets the slow server's messages go, one after the other, from the time it is started: the file
    the server waits for, made anew every few milliseconds."""

    def __init__(self, hold):
        self.hold = hold
        self.done = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)

    def run(self):
        while not self.done.wait(0.005):
            if not os.path.exists(self.hold):
                open(self.hold, 'w').close()

    def start(self):
        self.thread.start()

    def stop(self):
        self.done.set()
        self.thread.join()


def mail_refusals_heard():
    step("E-mail : pendant l'envoi, la fenêtre de progression a le focus ; Alt+F4, Echap et Tab y sont "
         "refusés, chacun dit une fois : « Envoi en cours ... » ; l'envoi va à sa fin")
    hold = os.path.join(OUT, 'smtp', 'hold')
    if os.path.exists(hold):
        os.remove(hold)
    # The first message waits at the server until the keys have been pressed and heard.
    server = start_smtp_server(hold=hold, hold_seconds=120)
    menu('Outils', 'Diffusion par email')
    wait(role='combo box', new=True, timeout=20)
    tab_to('Sujet')
    type_('Réunion')
    key('Tab')
    wait('Message', new=True)
    type_('Bonjour')
    tab_to('Envoyer', 'push button')
    key('Return', pause=0.2)
    # The progress window takes the focus as the send begins (the keys go to it, not to the grid).
    wait('Veuillez patienter', new=True, timeout=30)
    pump(2)  # its text said
    # Each key heard within 3 s, and once: the next key comes after that time.
    for refused in ('alt+F4', 'Escape', 'Tab'):
        heard(HEAR['sending refused'], refused, pause=3.5, within=3)
        once(HEAR['sending refused'], within=3.3, at=last_key['stamp'])
        if not focus['name'].startswith('Veuillez patienter'):
            say('FAIL', '%s during the send moved the focus to [%s] %s' % (refused, focus['role'], focus['name']))
            sys.exit(1)
    releaser = Releaser(hold)
    releaser.start()
    wait('OK', 'push button', new=True, timeout=300)  # the end box: the send went on to its end
    told(r'Message envoyé correctement', within=300)
    releaser.stop()
    key('Return', pause=0.3)
    wait(new=True, timeout=20)
    pump(3)
    server.terminate()
    server.wait()


def board_named():
    step("Fichier : un visagerie ouvert par les fichiers récents, dit par son nom et ses personnes ; "
         "Enregistrer sous, dit")
    key('F10')
    wait('Fichier', 'menu item', new=True)
    for _ in range(30):  # the second recent file (the first is the board open)
        if focus['role'] == 'menu item' and re.search(r'(^|\s)2 \S.*\.obz$', focus['name']):
            break
        key('Down', pause=0.3)
    else:
        say('FAIL', 'no second recent file in the menu Fichier')
        sys.exit(1)
    heard(HEAR['board opened'], 'Return', pause=1, within=8)
    wait('Personnes du visagerie', new=True, timeout=30)
    pump(2)
    menu('Fichier', 'Enregistrer sous ...')
    wait(new=True, timeout=20)  # the save dialog, on the file's name
    pump(1)
    key('ctrl+a')
    type_('Copie heure')
    heard(HEAR['board saved'], 'Return', pause=1, within=8)
    wait('Personnes du visagerie', new=True, timeout=30)
    pump(2)


def jobs_hour():
    two_cells_typed()
    long_import()
    mail_end_box()
    mail_refused()
    mail_refusals_heard()
    board_named()

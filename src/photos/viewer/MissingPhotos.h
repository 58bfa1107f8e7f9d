#pragma once
// The missing-photo list of the outputs: before a print, a PDF board or the web pages are made for
// the persons ticked in a choice window, the photo paths of those persons that lead to no file are
// shown in the window `frmListePhoto`, which asks whether the output should go on anyway.
// The choice windows of the three outputs reach it through `Lister_Photos_Absentes`; the window
// layer installs the window (`installListePhotoWindow`), tests a ListePhotoResponder.
#include <QString>
#include <QStringList>
#include <functional>

namespace ombrix::photos {

// Whether the check runs: [Options] "Absence photo du répertoire" of the settings file is "1" or
// empty (the key missing).
bool missingPhotoCheckOn(const QString &iniPath);

// The text of the list: each path followed by CR LF, in the order given.
QString missingPhotosText(const QStringList &missing);

// Shows the list (its text as above) and returns `Poursuivre_Sans_Photo`: true for "Oui" and for the
// close box, false for "Non".
using ListePhotoWindow = std::function<bool(const QString &text)>;
// Installs the window; returns the previous one.
ListePhotoWindow setListePhotoWindow(ListePhotoWindow window);

// `Lister_Photos_Absentes`: true (go on) when `missing` is empty; otherwise the answer of the window.
// With no window installed the same texts are asked in a message box.
bool Lister_Photos_Absentes(const QStringList &missing);

// For tests: records each list shown and answers from a script (then "Oui").
class ListePhotoResponder {
public:
    ListePhotoResponder();
    ~ListePhotoResponder();
    ListePhotoResponder(const ListePhotoResponder &) = delete;
    ListePhotoResponder &operator=(const ListePhotoResponder &) = delete;
    void queue(bool goOn) { m_answers.append(goOn); }
    const QStringList &texts() const { return m_texts; }

private:
    QStringList m_texts;
    QList<bool> m_answers;
    ListePhotoWindow m_previous;
};

} // namespace ombrix::photos

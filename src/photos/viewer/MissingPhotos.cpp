/*
 * Turns a list of lost photo paths into one text and gets a yes or no on it, from an installed
 * callback or, with none set, from a message box. The callback lives in one function-local slot; a
 * ListePhotoResponder takes that slot over for its lifetime and puts the former callback back at
 * its end.
 */
#include "photos/viewer/MissingPhotos.h"

#include "platform/files/IniFile.h"
#include "platform/boxes/MsgBox.h"

namespace ombrix::photos {

namespace {
QString u(const char *s) { return QString::fromUtf8(s); }

ListePhotoWindow &slot()
{
    static ListePhotoWindow window;
    return window;
}
} // namespace

bool missingPhotoCheckOn(const QString &iniPath)
{
    const QString v = LireINI(iniPath, QStringLiteral("Options"), u("Absence photo du répertoire"));
    return v.isEmpty() || v == QLatin1String("1");
}

QString missingPhotosText(const QStringList &missing)
{
    QString text;
    for (const QString &p : missing)
        text += p + QStringLiteral("\r\n");
    return text;
}

ListePhotoWindow setListePhotoWindow(ListePhotoWindow window)
{
    ListePhotoWindow previous = std::move(slot());
    slot() = std::move(window);
    return previous;
}

bool Lister_Photos_Absentes(const QStringList &missing)
{
    const QString text = missingPhotosText(missing);
    // A list holding one empty path still gives CR LF, so the question is asked for it too.
    if (text.isEmpty())
        return true;
    if (slot())
        return slot()(text);
    return MsgBox(u("Les chemins d'accés aux photographies listés ci-dessous ne sont plus valides :\r\n") + text
                      + u("\r\nVoulez-vous tout de même poursuivre l'opération  ?"),
                  vbYesNo | vbExclamation | vbDefaultButton1, u("Erreur sur chemin d'accés à des photographies"))
           == vbYes;
}

ListePhotoResponder::ListePhotoResponder()
{
    m_previous = setListePhotoWindow([this](const QString &text) {
        m_texts << text;
        // After queue(false), the first list is answered false and later ones true.
        return m_answers.isEmpty() ? true : m_answers.takeFirst();
    });
}

ListePhotoResponder::~ListePhotoResponder() { setListePhotoWindow(std::move(m_previous)); }

} // namespace ombrix::photos

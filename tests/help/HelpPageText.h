#pragma once
// Reading the help pages as a reader sees them: the text of a page with its tags dropped and its
// character references decoded, and the captions of a window as the window shows them.
#include "platform/desktop/Help.h"

#include <QAbstractButton>
#include <QFile>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QWidget>
#include <vector>

namespace ombrix::test {

// Every topic number of the program's windows, with the window that opens it.
struct HelpTopic {
    int topic;
    const char *windows;
};
inline const std::vector<HelpTopic> &helpTopics()
{
    static const std::vector<HelpTopic> t = {
        {1000, "À propos"},
        {1100, "choix des groupes à imprimer"},
        {1200, "suppression de visageries"},
        {1300, "sélection et retouche des photos"},
        {1400, "export vers les bureautiques"},
        {1500, "fenêtre principale"},
        {1700, "préférences"},
        {1800, "impression"},
        {1900, "remplacer"},
        {2000, "suppression de personnes"},
        {2100, "tri"},
        {2200, "pages Web et leur choix"},
        {2300, "effacer une colonne"},
        {2400, "fusionner des colonnes"},
        {2500, "fiche de la personne"},
        {2600, "import d'un fichier texte"},
        {2700, "recherche automatique des photos"},
        {2800, "import d'un classeur"},
        {2900, "colonnes"},
        {3200, "webcam"},
        {3300, "appareil photo et scanner"},
        {3400, "fichier PDF et son choix"},
        {3500, "visionneuse"},
        {3600, "diaporama"},
        {3700, "assistant"},
        {3800, "traitement par lot"},
        {3900, "alignement de l'imprimante"},
        {4000, "saisie multiligne"},
        {4100, "saisie assistée"},
        {4200, "organigramme"},
        {4300, "configuration de l'impression"},
        {4400, "diffusion par email"},
    };
    return t;
}

inline QString readPage(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Runs of white space (no-break spaces included) as one space, trimmed.
inline QString squeezed(QString s)
{
    s.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
    return s.simplified();
}

// The text a reader sees on the page: tags dropped, character references decoded.
inline QString pageText(const QString &html)
{
    return squeezed(QTextDocumentFragment::fromHtml(html).toPlainText());
}

// A caption as the window shows it: its mnemonic marks dropped ("&&" shows one "&").
inline QString shownCaption(QString text)
{
    text.replace(QStringLiteral("&&"), QChar(0xE000));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xE000), QLatin1Char('&'));
    return squeezed(text);
}

// True when `w` is shown with its window: neither it nor a parent up to the window is hidden on
// purpose (a page of a tab or stack that is not the current one counts as shown).
inline bool shownWithWindow(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w; p && p != window; p = p->parentWidget()) {
        const bool inStack = qobject_cast<const QStackedWidget *>(p->parentWidget()) != nullptr;
        if (p->isHidden() && p->testAttribute(Qt::WA_WState_ExplicitShowHide) && !inStack)
            return false;
    }
    return true;
}

// The texts of the window's buttons and tabs as shown (controls that show an icon alone have none).
inline QStringList windowCaptions(const QWidget *window)
{
    QStringList out;
    auto add = [&](const QString &t) {
        const QString s = shownCaption(t);
        if (!s.isEmpty() && !out.contains(s))
            out << s;
    };
    for (const QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (b->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<const QTabBar *>(b->parentWidget()))
            continue; // Qt's own scroll and extension arrows
        if (b->objectName().startsWith(QLatin1String("lbl")))
            continue; // a value shown on a clickable label (a font's name and size), no caption
        if (!shownWithWindow(b, window))
            continue;
        if (auto *tb = qobject_cast<const QToolButton *>(b))
            if (tb->toolButtonStyle() == Qt::ToolButtonIconOnly && !tb->icon().isNull())
                continue;
        add(b->text());
    }
    for (const QTabBar *bar : window->findChildren<QTabBar *>()) {
        if (!shownWithWindow(bar, window))
            continue;
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i))
                add(bar->tabText(i));
    }
    return out;
}

// The captions missing from a page's text.
inline QStringList missingFrom(const QString &text, const QStringList &captions)
{
    QStringList missing;
    for (const QString &c : captions)
        if (!text.contains(c))
            missing << c;
    return missing;
}

} // namespace ombrix::test

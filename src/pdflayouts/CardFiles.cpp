#include "pdflayouts/CardFiles.h"

#include "core/routines/PathRoutines.h"
#include "pdf/PdfFormat.h"
#include "pdflayouts/PersonTexts.h"
#include "platform/MsgBox.h"

#include <QFile>
#include <QFileInfo>

namespace ombrix::pdflayouts {

QString cardMark() { return QStringLiteral("Ombrix - carte de visite"); }

QString CardNames::baseOf(int row, const QString &base)
{
    const auto it = m_byRow.constFind(row);
    if (it != m_byRow.cend())
        return *it;
    QString name = base;
    if (m_given.contains(base.toLower())) {
        for (int k = 2;; ++k) {
            name = base + QStringLiteral(" (%1)").arg(k);
            const QString folded = name.toLower();
            if (!m_given.contains(folded) && !m_own.contains(folded))
                break;
        }
    }
    m_given.insert(name.toLower());
    m_byRow.insert(row, name);
    return name;
}

QString cardFileBase(const QString &nom, const QString &prenom)
{
    const QString pdf = QStringLiteral(".pdf");
    QString base = shortenFileName(cardBaseName(nom, prenom) + pdf);
    base.chop(pdf.size());
    // A name cut at a blank would end on it.
    return base.trimmed();
}

bool isOwnCard(const QString &path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    // The document information is the file's first object, right after its header.
    const QByteArray head = f.read(16 * 1024);
    if (!head.startsWith("%PDF-"))
        return false;
    const qsizetype end = head.indexOf("endobj");
    if (end < 0)
        return false;
    const QByteArray info = head.left(end);
    if (info.contains("/Creator (" + pdf::textString(cardMark()) + ")"))
        return true;
    QString base = QFileInfo(path).fileName();
    if (base.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        base.chop(4);
    return info.contains("/Title (" + pdf::textString(QStringLiteral("OMBRIX - ") + base) + ")");
}

QStringList foreignFiles(const QStringList &paths)
{
    QStringList foreign;
    for (const QString &p : paths)
        if (QFileInfo::exists(p) && !isOwnCard(p) && !foreign.contains(p))
            foreign.append(p);
    return foreign;
}

bool replaceForeignFiles(const QStringList &foreign)
{
    if (foreign.isEmpty())
        return true;
    constexpr int kShown = 20;
    QString list;
    for (qsizetype i = 0; i < foreign.size() && i < kShown; ++i)
        list += QStringLiteral("\r\n - ") + QFileInfo(foreign[i]).fileName();
    if (foreign.size() > kShown)
        list += QStringLiteral("\r\n ... et %1 autres fichiers").arg(foreign.size() - kShown);
    const QString folder = QFileInfo(foreign.first()).absolutePath();
    return MsgBox(QStringLiteral("Le dossier ") + folder
                      + QStringLiteral(" contient déjà des fichiers qui portent le nom d'une carte de visite à créer, "
                                       "mais qui ne sont pas des cartes de visite créées par le programme :")
                      + list
                      + QStringLiteral("\r\nVoulez-vous remplacer ces fichiers par les cartes de visite ?"
                                       "\r\n(Non : ces cartes ne sont pas créées et les fichiers restent tels quels.)"),
                  vbQuestion | vbYesNo | vbDefaultButton2, QStringLiteral("OMBRIX - Création du visagerie"))
           == vbYes;
}

} // namespace ombrix::pdflayouts

#include "pdfdialog/PdfChoiceList.h"

#include "pdfdialog/PdfText.h"
#include "photos/viewer/MissingPhotos.h"
#include "platform/FlexGrid.h"
#include "platform/Win1252.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace ombrix::pdfdialog {

bool PdfChoiceList::anyTicked() const
{
    return std::any_of(entries.begin(), entries.end(), [](const PdfChoiceEntry &e) { return e.ticked; });
}

QStringList PdfChoiceList::tickedEntries() const
{
    QStringList out;
    for (const PdfChoiceEntry &e : entries)
        if (e.ticked)
            out << e.text;
    return out;
}

void PdfChoiceList::tickAll(bool ticked)
{
    for (PdfChoiceEntry &e : entries)
        e.ticked = ticked;
}

int PDF_Colonne_Grille(int position)
{
    return position <= 5 ? position - 1 : position;
}

PdfChoiceList PDF_Liste_Choix(const PdfExportSettings &s, const FlexGridModel *persons)
{
    PdfChoiceList list;
    const int p = s.cboTri[0];
    list.position = p;
    const QChar sep = Win1252::sepCondition();
    if (p == 1 || p == 2) {
        list.header = p == 1 ? QStringLiteral("Nom et prénom") : QStringLiteral("Prénom et nom");
        if (!persons)
            return list;
        struct Row {
            QString a, b;
        };
        QVector<Row> rows;
        for (int r = 1; r < persons->Rows(); ++r) {
            const QString name = persons->TextMatrix(r, 0);
            const QString first = persons->TextMatrix(r, 1);
            rows.append(p == 1 ? Row{name, first} : Row{first, name});
        }
        // Column 0 in the direction of level 1; column 1 in the direction of the level that sorts
        // on it when level 2 does, ascending otherwise.
        const bool desc0 = s.optTri[0] == 1;
        const int other = p == 1 ? 2 : 1;
        const bool desc1 = s.cboTri[1] == other && s.optTri[1] == 1;
        std::stable_sort(rows.begin(), rows.end(), [&](const Row &x, const Row &y) {
            const int c0 = QString::compare(x.a, y.a, Qt::CaseInsensitive);
            if (c0 != 0)
                return desc0 ? c0 > 0 : c0 < 0;
            const int c1 = QString::compare(x.b, y.b, Qt::CaseInsensitive);
            return desc1 ? c1 > 0 : c1 < 0;
        });
        for (const Row &r : rows)
            list.entries.append({r.a + sep + r.b, true});
        return list;
    }
    if (p < 3)
        return list;
    list.header = s.columnNames.value(p - 1);
    const QStringList values = s.flgTri[0];
    // Dates are written with a four-digit year (01/09/05 reads 01/09/2005); other values stay as
    // they are.
    for (const QString &v : values) {
        QString text = v;
        if (Est_Date(v)) {
            const QString key = Date_vers_Cle(v);
            if (!key.isEmpty())
                text = Cle_vers_Date(key);
        }
        list.entries.append({text, true});
    }
    return list;
}

bool PDF_Personne_Choisie(const PdfChoiceList &choice, const TickedValues &ticked, const FlexGridModel &persons,
                          int row)
{
    const QChar sep = Win1252::sepCondition();
    if (choice.nameMode()) {
        const QString name = persons.TextMatrix(row, 0);
        const QString first = persons.TextMatrix(row, 1);
        return ticked.Est_Selectionne(choice.position == 1 ? name + sep + first : first + sep + name);
    }
    if (choice.position < 3)
        return true;
    const QString cell = persons.TextMatrix(row, PDF_Colonne_Grille(choice.position));
    const QStringList values = cell.split(Win1252::sepCell());
    for (const QString &v : values)
        if (ticked.Est_Selectionne(v))
            return true;
    return false;
}

bool PDF_Personne_Choisie(const PdfChoiceList &choice, const FlexGridModel &persons, int row)
{
    return PDF_Personne_Choisie(choice, choice.ticked(), persons, row);
}

QStringList PDF_Photos_Absentes(const PdfChoiceList &choice, const FlexGridModel &persons)
{
    QStringList out;
    if (choice.position == 0)
        return out;
    const TickedValues ticked = choice.ticked();
    for (int r = 1; r < persons.Rows(); ++r) {
        if (!PDF_Personne_Choisie(choice, ticked, persons, r))
            continue;
        const QString photo = persons.TextMatrix(r, 4);
        if (!photo.trimmed().isEmpty() && !FileExists(photo))
            out << photo;
    }
    return out;
}

bool PDF_Fichier_Ouvert(const QString &path)
{
    const QFileInfo target(path);
    if (!target.exists())
        return false;
    const QString canonical = target.canonicalFilePath();
    const QDir proc(QStringLiteral("/proc"));
    const QStringList pids = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        const QFileInfoList links = fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &l : links)
            if (l.symLinkTarget() == canonical)
                return true;
    }
    return false;
}

namespace {
PdfExportRunner &runnerSlot()
{
    static PdfExportRunner runner;
    return runner;
}
} // namespace

void setPdfExportRunner(PdfExportRunner runner)
{
    runnerSlot() = std::move(runner);
}

const PdfExportRunner &pdfExportRunner()
{
    return runnerSlot();
}

bool &pdfNothingExported()
{
    static bool nothing = false;
    return nothing;
}

bool Poursuivre_Sans_Photo(const QString &iniPath, const PdfChoiceList &choice, const FlexGridModel *persons)
{
    if (!persons || !photos::Absence_Photo_Active(iniPath))
        return true;
    return photos::Lister_Photos_Absentes(PDF_Photos_Absentes(choice, *persons));
}

} // namespace ombrix::pdfdialog

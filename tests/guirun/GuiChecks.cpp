#include "GuiChecks.h"

#include "GuiSteps.h"
#include "mainwindow/MainWindow.h"
#include "persons/BoardPersons.h"
#include "platform/grid/FlexGrid.h"

#include <QDomDocument>
#include <QFile>

namespace ombrix::guirun {

// The persons of a board file, each "name*first name/column 2/column 3/photo" as the file holds them
// (its key, then its cells), sorted.
QStringList boardPersons(const QString &path)
{
    QFile f(path);
    QDomDocument doc;
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(f.readAll()))
        return {QStringLiteral("<unreadable board %1>").arg(path)};
    QStringList out;
    for (const QDomElement &p : persons::personElements(doc)) {
        QStringList cells;
        for (int c : {0, 1, 2, 3, 4})
            cells << persons::personCell(p, c);
        out << p.attribute(QStringLiteral("NOM_COMPLET")) + QStringLiteral(" = ") + cells.join(QLatin1Char('/'));
    }
    out.sort();
    return out;
}

// The same of the grid's persons (the empty row being filled left out), keyed as the board keys them.
QStringList gridPersons()
{
    QStringList out;
    MainWindow *w = mainWindow();
    for (int r = 1; w && r < w->grid().Rows(); ++r) {
        const FlexGridModel &g = w->grid();
        if (g.TextMatrix(r, 0).isEmpty() && g.TextMatrix(r, 1).isEmpty())
            continue;
        QStringList cells;
        for (int c : {0, 1, 2, 3, 4})
            cells << g.TextMatrix(r, c);
        out << g.TextMatrix(r, 0) + QLatin1Char('*') + g.TextMatrix(r, 1) + QStringLiteral(" = ") + cells.join(QLatin1Char('/'));
    }
    out.sort();
    return out;
}

// Fails the run when the board file, or the grid, does not hold `expected` exactly.
void checkPersons(GuiDriver &d, const QString &board, const QStringList &expected, const QString &when)
{
    const QStringList stored = boardPersons(board);
    if (stored != expected)
        d.fail(QStringLiteral("%1: the board file holds\n  %2\ninstead of\n  %3")
                   .arg(when, stored.join(QStringLiteral("\n  ")), expected.join(QStringLiteral("\n  "))));
    const QStringList shown = gridPersons();
    if (shown != expected)
        d.fail(QStringLiteral("%1: the grid shows\n  %2\ninstead of\n  %3")
                   .arg(when, shown.join(QStringLiteral("\n  ")), expected.join(QStringLiteral("\n  "))));
}

} // namespace ombrix::guirun

#pragma once
// The property of the settings families that the print, PDF and web dialogs read from the open
// board, whatever the board holds: each reading ends, either filled or with its error (number and
// message); the settings it had to create are created once, so that reading the board a second time
// creates nothing and saves nothing.
#include <QDir>
#include <QDomDocument>
#include <QFile>

#include "core/board/BoardDocument.h"
#include "outputs/pdf/dialog/PdfSettingsLoad.h"
#include "platform/grid/FlexGrid.h"
#include "platform/xml/XmlDocument.h"
#include "outputs/toolkit/RecordingCanvas.h"
#include "outputs/print/dialog/PrintSettingsLoad.h"
#include "outputs/web/dialog/WebSettings.h"

namespace outputtest {

// Returns false when the property is broken for a board holding `bytes`, in the folder `dir`.
inline bool outputSettingsProperty(const QByteArray &bytes, const QString &dir)
{
    QDomDocument doc;
    if (!ombrix::XmlDocument::parse(doc, bytes, QStringLiteral("fuzz")))
        return true;
    ombrix::completeBoardDocument(doc, ombrix::PrinterValues{QStringLiteral("OmbrixTest"), QStringLiteral("600"),
                                                              QStringLiteral("9"), QStringLiteral("1")});
    const QString boardPath = dir + QStringLiteral("/Ombrix1.obz");
    const QString iniPath = dir + QStringLiteral("/Config_Ombrix.ini");
    QFile::remove(iniPath);
    int saves = 0;
    ombrix::FlexGridModel persons;
    persons.setRows(1);
    persons.setCols(7);
    ombrix::print::RecordingCanvas printer(200.0, 287.0);
    int paperCode = 9;

    ombrix::printdialog::PrintBoardContext print;
    print.doc = &doc;
    print.save = [&saves](QString *) { ++saves; return true; };
    print.boardPath = boardPath;
    print.iniPath = iniPath;
    print.dataFolder = dir + QLatin1Char('/');
    print.persons = &persons;
    print.printer.canvas = &printer;
    print.printer.paperCode = [&paperCode] { return paperCode; };
    print.printer.setPaperCode = [&paperCode](int c) { paperCode = c; return true; };
    ombrix::pdfdialog::PdfBoardContext pdf;
    pdf.doc = &doc;
    pdf.save = print.save;
    pdf.boardPath = boardPath;
    pdf.iniPath = iniPath;
    pdf.dataFolder = print.dataFolder;
    pdf.persons = &persons;

    for (int reading = 0; reading < 2; ++reading) {
        const ombrix::printdialog::PrintLoadResult p = ombrix::printdialog::loadPrintSettings(print);
        if (!p.ok && (p.errorNumber == 0 || p.message().isEmpty()))
            return false;
        if (reading == 1 && p.ok && p.saves != 0)
            return false;
        const ombrix::pdfdialog::PdfLoadResult d = ombrix::pdfdialog::PDF_LoadForm(pdf);
        if (!d.ok && (d.errorNumber == 0 || d.message().isEmpty()))
            return false;
        if (reading == 1 && d.ok && d.saves != 0)
            return false;
        const ombrix::web::WebLoadResult w = ombrix::web::HTML_LoadForm(pdf);
        if (reading == 1 && (w.created != 0 || w.saved))
            return false;
    }
    return true;
}

} // namespace outputtest

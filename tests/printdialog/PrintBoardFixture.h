/*
 * Gives a print dialog test a complete board of its own, whose document, files, grid and printer
 * live in one object and vanish with it. The constructor sets the settings switch, builds the
 * document, fills the grid and saves once. context() then hands the dialog pointers and callbacks
 * into this object, so the board must outlive the dialog. The small helpers read or change the
 * document in memory, while fileBytes() shows what reached the disk.
 */
#pragma once
// A small board for the print dialog's tests: a new board's document (built by the board's own
// creation) with the columns Nom, Prénom, Classe, Ville, Photo and Email, a person grid of three
// persons, its board file and settings file in a temporary folder, and a recording printer.
#include "core/board/BoardDocument.h"
#include "platform/grid/FlexGrid.h"
#include "platform/files/IniFile.h"
#include "outputs/toolkit/RecordingCanvas.h"
#include "outputs/print/dialog/PrintSettings.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace printfixture {

// A printer that remembers what the confirmation handed to it.
class RecordingPrinter : public ombrix::print::RecordingCanvas {
public:
    // A printable area of 200 x 287 mm: the dialog shows 200 as its width, and 287 once turned to
    // landscape.
    RecordingPrinter() : RecordingCanvas(200.0, 287.0) {}
    void setCopies(int copies) override { this->copies = copies; }
    void setColorMode(bool colour) override { this->colour = colour; }
    // Stays at -1 until setCopies is called, which tells a missing call from a real count.
    int copies = -1;
    bool colour = true;
};

// Code 159 of Windows-1252 is the character U+0178. It separates the values inside one SaisieCOL
// text.
inline QChar chr159() { return QChar(0x0178); }
inline QChar chr160() { return QChar(0x00A0); }

struct PrintBoard {
    QTemporaryDir dir;
    QDomDocument doc;
    QString boardPath;
    QString iniPath;
    // Counts calls of save(), failed ones included, and is already 1 after construction.
    int saves = 0;
    bool saveFails = false;
    ombrix::FlexGridModel persons;
    RecordingPrinter printer;
    int paperCode = 9;

    PrintBoard()
    {
        boardPath = dir.filePath(QStringLiteral("Ombrix1.obz"));
        iniPath = dir.filePath(QStringLiteral("Config_Ombrix.ini"));
        // A new board with the built-in values, not those of the settings file's template.
        setSwitch(QStringLiteral("0"));
        ombrix::NewBoardInputs in;
        in.gridTitles = {QStringLiteral("Nom"),   QStringLiteral("Prénom"), QStringLiteral("Classe"), QStringLiteral("Ville"),
                         QStringLiteral("Photo"), QString(),                QStringLiteral("Email")};
        in.freeColumnCount = 3;
        in.iniPath = iniPath;
        in.dataFolder = dir.path() + QLatin1Char('/');
        in.programFolder = dir.path();
        in.today = QDate(2026, 12, 12);
        in.printer = ombrix::PrinterValues{QStringLiteral("OmbrixTest"), QStringLiteral("600"), QStringLiteral("9"),
                                           QStringLiteral("1")};
        doc = ombrix::buildBoardDocument(in);
        // Classe has assisted-input values, so that its value-order grid has rows.
        setText(QStringLiteral("SaisieCOL"), QStringLiteral("Sixième") + chr159() + QStringLiteral("Cinquième") + chr159()
                                                 + QStringLiteral("Quatrième"),
                2);
        // Row 0 holds the titles, so four rows make three persons; columns 4 to 6 get no text
        // here.
        persons.setRows(4);
        persons.setCols(7);
        const char *rows[4][4] = {{"Nom", "Prénom", "Classe", "Ville"},
                                  {"Martin", "Léa", "Sixième", "Lyon"},
                                  {"Durand", "Paul", "Cinquième", "Lille"},
                                  {"Bernard", "Inès", "Quatrième", "Nice"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                persons.setTextMatrix(r, c, QString::fromUtf8(rows[r][c]));
        save();
    }

    bool save(QString *error = nullptr)
    {
        ++saves;
        if (saveFails) {
            if (error)
                *error = QStringLiteral("disque plein");
            return false;
        }
        QFile f(boardPath);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        // An indent of -1 adds no white space, so the file holds the document's texts exactly as
        // they are.
        f.write(doc.toByteArray(-1));
        return true;
    }
    QByteArray fileBytes() const
    {
        QFile f(boardPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ombrix::printdialog::PrintBoardContext context(bool withPrinter = true)
    {
        ombrix::printdialog::PrintBoardContext ctx;
        ctx.doc = &doc;
        ctx.save = [this](QString *error) { return save(error); };
        ctx.boardPath = boardPath;
        ctx.iniPath = iniPath;
        ctx.dataFolder = dir.path() + QLatin1Char('/');
        ctx.persons = &persons;
        if (withPrinter) {
            ctx.printer.canvas = &printer;
            ctx.printer.paperCode = [this] { return paperCode; };
            // The setter writes paperCode and reports success, so a test can read the code the
            // dialog chose.
            ctx.printer.setPaperCode = [this](int c) {
                paperCode = c;
                return true;
            };
        }
        return ctx;
    }

    QDomElement element(const QString &tag, int position = 0) const
    {
        // A tag or position that does not exist gives a null element: reading it yields an empty
        // text and setting an attribute on it does nothing, so a mistyped tag raises no error
        // here.
        return doc.elementsByTagName(tag).item(position).toElement();
    }
    QString text(const QString &tag, int position = 0) const { return element(tag, position).text(); }
    void setText(const QString &tag, const QString &value, int position = 0)
    {
        ombrix::setDomText(element(tag, position), value);
    }
    QString attr(const QString &tag, const QString &attribute, int position = 0) const
    {
        return element(tag, position).attribute(attribute);
    }
    void setAttr(const QString &tag, const QString &attribute, const QString &value, int position = 0)
    {
        element(tag, position).setAttribute(attribute, value);
    }
    void remove(const QString &tag, int position = 0)
    {
        // Removing an element moves the later ones of its tag down by one position.
        QDomElement e = element(tag, position);
        e.parentNode().removeChild(e);
    }
    int count(const QString &tag) const { return doc.elementsByTagName(tag).count(); }
    QString ini(const QString &key) const
    {
        return ombrix::LireINI(iniPath, QStringLiteral("OPTIONSDefaults"), key);
    }
    // With "1" a confirmation also writes its values to the settings file, under the section that
    // ini() reads; the constructor sets "0".
    void setSwitch(const QString &value)
    {
        ombrix::EcrireINI(iniPath, QStringLiteral("Options"), QStringLiteral("Configuration identique"), value);
    }
};

} // namespace printfixture

#pragma once
// A board document kept as a file in a temporary folder of its own, beside its settings file
// ("Config_Ombrix.ini"): written there on request (each write counted in `saves`), read back, and
// handed to an output dialog as its board context (the PDF and the web dialogs' contexts have the
// same fields). Header only, for the dialogs' tests.
#include <QByteArray>
#include <QDomDocument>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace ombrix::testsupport {

struct BoardFile {
    QTemporaryDir dir;
    QDomDocument doc;
    QString path;
    QString ini;
    int saves = 0;

    explicit BoardFile(const QString &name = QStringLiteral("Classe 6A.obz"))
        : path(dir.filePath(name)), ini(dir.filePath(QStringLiteral("Config_Ombrix.ini")))
    {
    }
    bool writeFile()
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(doc.toByteArray(-1));
        ++saves;
        return true;
    }
    QByteArray fileBytes() const
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QDomDocument fileDoc() const
    {
        QDomDocument d;
        d.setContent(fileBytes());
        return d;
    }
    // The board context of a dialog (`PdfBoardContext`, `WebBoardContext`): this document, saved
    // into this file, with the data folder given.
    template <class Context>
    Context contextWith(const QString &dataFolder)
    {
        Context c;
        c.doc = &doc;
        c.save = [this](QString *) { return writeFile(); };
        c.boardPath = path;
        c.iniPath = ini;
        c.dataFolder = dataFolder;
        return c;
    }
};

} // namespace ombrix::testsupport

#pragma once
// The common dialogs: open, save, folder, colour, font and printer set-up.
// Cancel is a normal answer (`cancelled`), never an error. The live handler (Qt dialogs) is installed
// by the widgets layer; tests install a CommonDialogResponder that records each request and answers it.
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ombrix {

struct CommonDialogRequest {
    enum Kind { Open, Save, Folder, Colour, Font, PrinterSetup };
    Kind kind = Open;
    QString title;
    QString initialDir;
    QString fileName;      // proposed file name (Open/Save)
    QString filter;        // "Description (*.ext);;..." (Qt form)
    QString defaultSuffix; // added to a saved name typed without one
    bool multiSelect = false;
    bool confirmOverwrite = true; // Save: the dialog asks before replacing
    bool fileMustExist = true;    // Open: false lets the user name a missing file (the caller says so)
    QColor colour;                // Colour: the colour shown first
    QList<QColor> customColours;  // Colour: the caller's custom colours (up to 16), shown in the dialog
    QFont font;                   // Font: the font shown first
    QString printerName;          // PrinterSetup: the printer shown first
    int orientation = 1;          // PrinterSetup: 1 portrait, 2 landscape
};

struct CommonDialogResult {
    bool cancelled = true;
    QString fileName;
    QStringList fileNames;
    QColor colour;
    QList<QColor> customColours; // Colour: the custom colours as the user left them (empty: unchanged)
    QFont font;
    QString printerName; // PrinterSetup: the printer chosen
    int orientation = 1; // PrinterSetup: 1 portrait, 2 landscape
};

using CommonDialogHandler = std::function<CommonDialogResult(const CommonDialogRequest &)>;

namespace CommonDialog {
CommonDialogResult show(const CommonDialogRequest &request);
CommonDialogHandler setHandler(CommonDialogHandler handler);

// Convenience forms; each returns "" when cancelled.
QString getOpenFileName(const QString &title, const QString &dir, const QString &filter);
QString getSaveFileName(const QString &title, const QString &dir, const QString &fileName, const QString &filter);
QString getExistingDirectory(const QString &title, const QString &dir);
} // namespace CommonDialog

class CommonDialogResponder {
public:
    CommonDialogResponder();
    ~CommonDialogResponder();
    CommonDialogResponder(const CommonDialogResponder &) = delete;
    CommonDialogResponder &operator=(const CommonDialogResponder &) = delete;

    void queue(const CommonDialogResult &result) { m_results.append(result); }
    void queueFile(const QString &fileName);
    void queueCancel();
    const QList<CommonDialogRequest> &requests() const { return m_requests; }

private:
    QList<CommonDialogRequest> m_requests;
    QList<CommonDialogResult> m_results;
    CommonDialogHandler m_previous;
};

} // namespace ombrix

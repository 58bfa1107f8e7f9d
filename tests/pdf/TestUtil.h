#pragma once
// Fixtures shared by the PDF tests: JPEG files made on the spot, a scratch folder, the real
// clients (qpdf, pdftotext, pdfinfo, pdfimages) run as processes.
#include "PdfParser.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace pdftest {

// The AFM folder beside the test executable (the build copies the 14 standard metrics there).
QString fontsFolder();
QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);

// A JPEG of the given size: "gray", "rgb" or "cmyk" (libjpeg), with some texture.
QByteArray makeJpeg(int width, int height, const QString &kind, int quality = 85, int seed = 0);

struct ToolResult {
    int exitCode = -1;
    QByteArray out, err;
};
ToolResult runTool(const QString &program, const QStringList &args, int timeoutMs = 60000);

// qpdf --check: true when it passes with no warning; `report` receives its output.
bool qpdfCheckClean(const QString &path, QString *report = nullptr);

} // namespace pdftest

#pragma once
// What the tests of the PDF writer's end share: large photos, a document begun, photos placed, the
// work files left in a folder.
#include "TestUtil.h"

#include "outputs/pdf/writer/ZeltPDF.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include "WorkFiles.h"

namespace pdftest {

// A JPEG made larger by `count` comment segments of 64 KB after its start marker.
inline QByteArray largeJpeg(int count, int seed)
{
    const QByteArray jpeg = makeJpeg(40, 30, "rgb", 85, seed);
    QByteArray out = jpeg.left(2);
    for (int i = 0; i < count; ++i) {
        out.append("\xFF\xFE\xFF\xFF", 4);
        out.append(QByteArray(65533, char('a' + (i + seed) % 26)));
    }
    return out + jpeg.mid(2);
}

// `count` photos of 2.6 MB in `dir`, each its own.
inline QStringList largePhotos(const QTemporaryDir &dir, int count)
{
    QStringList photos;
    for (int i = 0; i < count; ++i) {
        photos << dir.filePath(QStringLiteral("p%1.jpg").arg(i));
        writeFile(photos.last(), largeJpeg(40, i));
    }
    return photos;
}

inline void begin(ombrix::ZeltPDF &pdf, const QString &path)
{
    pdf.PDFTitle(QStringLiteral("Visagerie"));
    pdf.PDFFileName(path);
    pdf.PDFLoadAfm(fontsFolder());
    pdf.PDFSetUnit(0);
    pdf.PDFBeginDoc();
}

// The photos of `paths` on one page each.
inline void placePhotos(ombrix::ZeltPDF &pdf, const QStringList &paths)
{
    for (int i = 0; i < paths.size(); ++i) {
        if (i > 0) {
            pdf.PDFEndPage();
            pdf.PDFNewPage();
        }
        pdf.PDFImage(paths[i], 10, 10, 40, 30);
    }
}

// The work files (named, not yet in place) in `folder`.
using testsupport::workFiles;

} // namespace pdftest

#pragma once
// The canvas on a real printing device: a printer queue of the system (CUPS) or a PDF file, through
// QPrinter. The document starts with the first drawing; endDoc sends it. With no printer installed
// the printer form cannot be made and says why (printing to a PDF file always works).
//
// A printer's document is drawn by Qt's printing engine into a spool file of the temporary folder
// (the file the engine would itself hand to CUPS), and endDoc hands that file to the queue with
// the engine's own job options (paper, sides, copies, collation, orientation): on a worker thread
// while the job's window answers, when the job set a hand-over (`setHandOver`), and withdrawn when
// the user cancels meanwhile.
#include "outputs/toolkit/PainterCanvas.h"
#include "outputs/toolkit/canvas/PrintQueue.h"

#include <QPainter>
#include <QStringList>
#include <memory>

class QPrinter;
class QTemporaryFile;

namespace ombrix::print {

class PrinterCanvas : public PainterCanvas {
public:
    ~PrinterCanvas() override;

    // The printers installed on the system, and whether there is any.
    static QStringList installedPrinters();
    static bool printerInstalled();
    // What the print commands say when there is no printer.
    static QString noPrinterMessage();

    // A canvas on the named printer (the default printer for an empty name), whose printable area
    // is the printer's own (its minimum margins for the paper and orientation). Null, with the
    // reason in `error`, when no printer is installed or none has that name.
    static std::unique_ptr<PrinterCanvas> forPrinter(const QString &printerName, QString *error = nullptr);
    // A canvas writing a PDF file of the given paper-size code (1 to 41; 9 is A4), with no margin:
    // the printable area is the whole paper. The file is written beside the target under a
    // temporary name and takes its place when the document ends.
    static std::unique_ptr<PrinterCanvas> forPdfFile(const QString &path, int paperCode = 9);

    bool hasDevice() const override { return true; }
    QString deviceName() const override;
    double resolution() const override;

    // The printer's paper-size code (the codes of the paper table; 0 when it has none).
    int paperCode() const;
    // Sets the paper from a code of the paper table; false when the code has no size.
    bool setPaperCode(int code);

    void setOrientation(PageOrientation orientation) override;
    double scaleWidth() const override;
    double scaleHeight() const override;
    void setDuplex(bool twoSided) override;
    void setColorMode(bool colour) override;
    void setCopies(int copies) override;
    // The resolution (dots per inch) the document is drawn at; before the first drawing only.
    void setResolution(int dpi);
    int copies() const;

    void newPage() override;
    bool endDoc() override;
    void killDoc() override;
    QString failure() const override { return m_failed ? m_error : QString(); }

    bool withdrawn() const override { return m_withdrawn; }

    // Why the last endDoc failed, empty when it succeeded.
    const QString &lastError() const { return m_error; }

    // The options a document of this printer goes to its queue with, as Qt's printing engine gives
    // them: "media", "copies" and "Collate" for several copies, "sides", "landscape", then the
    // printer's own CUPS options.
    static JobOptions jobOptions(QPrinter &printer);

protected:
    QPainter *activePainter() override;
    QPaintDevice *metricsDevice() const override;
    double unitsPerMmX() const override;
    double unitsPerMmY() const override;

private:
    explicit PrinterCanvas(std::unique_ptr<QPrinter> printer);
    void useDeviceMargins();

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    bool m_failed = false;
    QString m_pdfTarget; // final path of a PDF file output
    QString m_error;
    bool m_printerMargins = false; // a printer's page keeps the device's own margins
    std::unique_ptr<PrintQueue> m_queue; // the queue a printer's document goes to, once drawing began
    std::unique_ptr<QTemporaryFile> m_spool; // where a printer's document is drawn, until handed over
    bool m_withdrawn = false;
};

} // namespace ombrix::print

#pragma once
// A workbook read for the import: the number of its sheets and the cell texts of one sheet, as a
// spreadsheet set to French shows them (formulas by their stored value). .xlsx and .ods files are
// read from their zip package, .xls files through libfreexl; the kind is found from the file's
// bytes, not its extension. Whatever a file claims, reading keeps memory bounded: an entry that
// inflates beyond kMaxEntryBytes, a sheet of more than kMaxCells cells or repeated rows beyond the
// row horizon end the reading with an error.
//
// Failures carry a number and a French description, as the callers' messages show them:
// 53 the file does not exist, 1004 a file that is no readable workbook (damaged, another format,
// protected by a password, an .xls whose reading was stopped), 9 a sheet number outside the
// workbook, 7 a sheet too large to read.
#include <QString>
#include <functional>
#include <memory>

#include "platform/office/SheetCells.h"

namespace ombrix::office {

constexpr qint64 kMaxEntryBytes = 100ll * 1024 * 1024;

struct SheetError {
    int number = 0;
    QString description;
    explicit operator bool() const { return number != 0; }
};

// How workbooks are read. The program keeps the defaults. The fuzzing target lowers the bounds so
// that each of its runs stays short (a smaller bound only makes a sheet "too large" sooner) and has
// libfreexl called in its own process, where a fault in it is caught at once.
struct ReadOptions {
    // The most cells a sheet may hold.
    int maxCells = kMaxCells;
    // .xls: the most cell places walked in a sheet's dimensions (0: all of them); beyond, the sheet
    // is too large.
    qint64 maxXlsPlaces = 0;
    // .xls: libfreexl runs in this process instead of a child process of its own.
    bool xlsInProcess = false;
    // .xls: the longest a child process may take over one step (the workbook opened, a sheet read)
    // before it is stopped and the workbook told unreadable. From kXlsCancelAfterMs on, the progress
    // window shows "Annuler", which stops it too.
    int xlsDeadlineMs = 120000;
    // For the tests: a step the child process runs first, once it holds no file of the program but
    // its pipe (one that never returns shows the deadline and "Annuler"). None when empty.
    std::function<void()> xlsChildStep;
};

// How long a child reading an .xls workbook runs before the progress window offers "Annuler".
constexpr int kXlsCancelAfterMs = 500;

class WorkbookReader {
public:
    virtual ~WorkbookReader() = default;
    virtual int sheetCount() const = 0;
    // Reads sheet n (from 1) into `cells` (cleared first).
    virtual bool readSheet(int n, SheetCells &cells, SheetError &err) = 0;
};

class Spreadsheet {
public:
    Spreadsheet();
    ~Spreadsheet();
    Spreadsheet(const Spreadsheet &) = delete;
    Spreadsheet &operator=(const Spreadsheet &) = delete;

    // Workbooks.Open: false with error() set when the file cannot be read as a workbook.
    bool open(const QString &path);
    // Options for the workbooks opened from now on.
    void setOptions(const ReadOptions &options) { m_options = options; }
    void close();
    bool isOpen() const { return bool(m_reader); }
    // Sheets.Count (0 when no workbook is open).
    int sheetCount() const;
    // Sheets(n): reads sheet n (from 1); false with error() set.
    bool selectSheet(int n);
    const SheetCells &sheet() const { return m_cells; }
    const SheetError &error() const { return m_error; }

private:
    std::unique_ptr<WorkbookReader> m_reader;
    SheetCells m_cells;
    SheetError m_error;
    ReadOptions m_options;
};

// The letters of 1-based column n ("A" .. "Z", "AA" .., "ZZ" for 702); empty outside 1..702.
QString Lettre_Colonne_XLS(int n);
// The 1-based column of letters such as "AB" (0 when they are no column letters).
int columnOfLetters(const QString &letters);

namespace detail {
std::unique_ptr<WorkbookReader> openXlsx(const QString &path, SheetError &err);
std::unique_ptr<WorkbookReader> openOds(const QString &path, SheetError &err);
std::unique_ptr<WorkbookReader> openXls(const QString &path, const ReadOptions &options, SheetError &err);
SheetError unreadable(const QString &path, const QString &why);
SheetError protectedWorkbook(const QString &path);
SheetError tooLarge();
SheetError noSuchSheet();
} // namespace detail

} // namespace ombrix::office

#pragma once
// The export of the person grid to an office file: the grid's texts (row 0 the titles) without the
// hidden sort column and without the board columns the user did not tick, written as a workbook
// (.xlsx), a document holding one table (.docx) or a spreadsheet (.ods), then opened with the
// user's program for that kind of file. The board and its file are not touched.
#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/office/GridWriters.h"

namespace ombrix::import {

enum class ExportTarget { Excel, Word, Calc };

struct GridSnapshot {
    QVector<QStringList> cells; // row 0 the titles; every grid column, the hidden one (5) included
    int sortedCol = -1;         // the grid column whose title carries the sort mark ("^ " or "v ")
    QString boardPath;          // the open board's file
};

// The table a target receives. `ticked`: entry i for board column i (grid column i up to 4, i + 1
// from 5 on); a missing entry counts as ticked. Every chr(159) becomes a blank. Excel: cells trimmed
// of blanks; Excel and Word: the sort mark taken off the sorted column's title; Calc: a first row
// holding "OMBRIX - " + the board file's name, the titles as the grid shows them below it.
office::TextTable exportTable(const GridSnapshot &grid, const QVector<bool> &ticked, ExportTarget target);

// The file proposed by the save dialog: "<board name>.xlsx" (.docx, .ods) beside the board.
QString proposedExportFile(const QString &boardPath, ExportTarget target);
QString suffixOf(ExportTarget target);

// Writes the table of `target` to `path`. False with the reason when the file could not be written.
bool writeExport(const office::TextTable &table, ExportTarget target, int wordStyle, const QString &path,
                  QString *error);

// The messages of the export: success (with its title), failure, no program to open the file.
QString exportDoneMessage(ExportTarget target, QString *title);
QString messageExportEchoue(ExportTarget target, const QString &path, const QString &reason);
QString noApplicationMessage(const QString &path);

} // namespace ombrix::import

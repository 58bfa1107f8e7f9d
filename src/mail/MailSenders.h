#pragma once
// The two senders of the program, one message per address:
//  - `Envoi_Mail_PDF` mails the PDF file a layout has just written to the addresses of one person
//    of the person grid (the PDF dialog's e-mail tab gives the column, subject and body);
//  - `Envoi_Mail_Destinataires` mails the e-mail dialog's attachments to every ticked person.
// Both read and check the mail settings first (MailSettings.h); their boxes go through MsgBox and
// the progress window through frmWait(). Each message's transfer runs on a worker thread while the
// progress window's events run, so the window answers during a long transfer; the messages still go
// one after the other, in the same order.
#include "platform/boxes/MsgBox.h"
#include "mail/MailSettings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <utility>

namespace ombrix {
class FlexGridModel;
}

namespace ombrix::mail {

// The grid column of a free column's index in the address lists (0 and 1: columns 2 and 3; from 2 on:
// the index + 4, the photo path and the hidden sort key never being offered).
int addressColumn(int listIndex);

// What the PDF dialog's e-mail tab gives the mailing (a copy of its snapshot, never its controls).
struct PdfMailTab {
    int cboCol_EMail = 0;
    QString txtTitreMsgEmail;
    QString txtCorpsMsgEmail;
    int chkEmail_WithDate = 0;
};

// The subject of a PDF mailing: the title trimmed, followed when asked by " - Envoyé le " and the
// date and time "dd/MM/yyyy HH:mm:ss".
QString sujetPdf(const PdfMailTab &tab, const QDateTime &now);

// The words said when the progress window of a mailing refuses a key or its close: during a send
// that window has the focus (ProgressRefusal.h). The dialog's run gives them itself; a run of PDF
// mailings gives them around its loop.
QString sendingRefusalWords();

// A message of a mailing that failed: its address (as the cell gave it), the person whose cell it
// is, and why.
struct MailFailure {
    QString address;
    QString person;
    QString reason;
};

// What a mailing came to: the messages the server accepted and those that failed, in the order they
// were sent.
struct MailTally {
    int accepted = 0;
    QList<MailFailure> failed;
};

// The box that ends a mailing: "Fin de l'envoi du visagerie par email", then how many messages the
// server accepted and how many failed, each failed one on a line of its own with its address, its
// person and its reason. Its text, and its icon (an exclamation when a message failed).
QString sendingEndText(const MailTally &tally);
// Its lines after the first: how many messages the server accepted, then the failed ones, each with
// its address, person and reason ("Aucun message en échec." when none failed).
QString failuresText(int accepted, const QList<MailFailure> &failed);
MsgBoxIcon sendingEndIcon(const MailTally &tally);
void showSendingEnd(const MailTally &tally);

// Mails `attachments` to every address of the person of grid row `row` (addresses separated by
// chr(160) in the chosen column). `stop` becomes true when the settings stop the run, or when the
// server would get the password in clear or requires a login that the settings do not give (its
// box shown, no more message sent). Another failing address does not stop the run: the next address
// is still sent, and the failure is named once, with all the others, by the end box of a run that
// gives a `tally` (showSendingEnd), no box shown during the send; without a tally it gets its own
// box. Returns the number of messages the server accepted; `tally`, when given, adds up the run's
// accepted and failed messages.
int Envoi_Mail_PDF(const PdfMailTab &tab, const FlexGridModel &grid, int row, const QStringList &attachments,
                   bool &stop, const AccountReader &account = programAccount(), MailTally *tally = nullptr);

// One row of the e-mail dialog's checklist: the text shown, the tick, and the cells of the person's
// grid row (by grid column), copied when the checklist was filled.
struct RecipientRow {
    RecipientRow(QString shown = {}, bool isTicked = true, QStringList rowCells = {})
        : text(std::move(shown)), ticked(isTicked), cells(std::move(rowCells))
    {
    }
    QString text;
    bool ticked = true;
    QStringList cells;
};

struct RecipientRun {
    bool settingsStop = false; // the settings stopped the run before anything was sent
    int sent = 0;              // messages the server accepted
    int failed = 0;            // messages that failed
    int withoutAddress = 0;    // ticked persons left out: no address in the column chosen
    QList<MailFailure> failures; // the failed messages of a run that went to its end
};

// The end box of a send that the server accepted: "Message envoyé correctement.", and, when ticked
// persons were left out for having no address in the column chosen, how many.
QString recipientsEndText(const RecipientRun &run);

// The addresses of each checklist row, in the rows' order: for a ticked row, those in grid column
// `col` of the row's own cells, so that two persons of one name each get their own; none for an
// unticked row.
QVector<QStringList> adressesDestinataires(const QVector<RecipientRow> &rows, int col);

// The dialog's sending run over its checklist: for each ticked row, the addresses in grid column
// addressColumn(listIndex) of its cells, one message each. Who gets what is settled before the first
// message (adressesDestinataires): nothing done to the rows during the run changes it. `failed`
// becomes true when the settings stopped the run or a message failed. A failure that every message
// would meet (`refusesEveryMessage`: the password in clear, a login required, a certificate not
// trusted, a server not reached ...) stops the run at once on a box that says why; the others are
// named in one box once the run is over, each with its address, person and reason. The progress
// window counts the rows "r/<rows>".
RecipientRun Envoi_Mail_Destinataires(const QVector<RecipientRow> &rows, int listIndex,
                                      const QString &subject, const QString &body, const QStringList &attachments,
                                      bool &failed, const AccountReader &account = programAccount());

// A size in kilobytes as the dialog shows it: "512 Ko" below 1024, else megabytes with one decimal
// and a decimal comma ("1,9 Mo").
QString Taille_Ko_Mo(qint64 kilobytes);
// The attachments' total in kilobytes after an attachment was added (the bytes added up, then divided
// by 1024 and rounded, halves to even) and after one was removed (each file's kilobytes added to a
// total rounded after each file).
qint64 sizeAfterAdding(const QStringList &paths);
qint64 sizeAfterRemoval(const QStringList &paths);
// "1 pièce jointe", "2 pièces jointes" (0 counts as one).
QString attachmentCountText(int count);

} // namespace ombrix::mail

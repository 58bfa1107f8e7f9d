#include "mail/MailSenders.h"

#include "core/routines/SplitRoutines.h"
#include "editing/table/ColumnRemap.h"
#include "platform/grid/FlexGrid.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/boxes/MsgBox.h"
#include "platform/jobs/Progress.h"
#include "platform/jobs/ProgressRefusal.h"
#include "platform/xml/Win1252.h"
#include "platform/jobs/WorkAside.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace ombrix::mail {

namespace {
const QString kProblemTitle = QStringLiteral("OMBRIX - Problème de connexion");

// The addresses of a cell: its parts between chr(160); an empty part between two separators stays.
QStringList adresses(const QString &cell)
{
    if (cell.isEmpty())
        return {};
    return Split_Chaine(cell, QString(Win1252::chr(160)));
}

MailMessage compose(const MailSetup &setup, const QString &to, const QString &subject, const QString &body,
                    const QStringList &attachments)
{
    MailMessage m;
    m.to = to;
    m.from = setup.from;
    m.subject = trimSpaces(subject);
    m.body = trimSpaces(body);
    m.attachments = attachments;
    return m;
}

qint64 roundHalfEven(double v) { return qint64(std::nearbyint(v)); }

// Sends one message: the transfer runs on a worker thread while the progress window's events run,
// so that the window answers however long the server and the attachments take.
QString envoyer(const MailMessage &message, const SmtpServer &server)
{
    return runAside([message, server] { return SendMailSSL(message, server); }, windowTurn);
}
} // namespace

int addressColumn(int listIndex) { return table::freeGridCol(qMax(0, listIndex)); }

QString sendingRefusalWords() { return QStringLiteral("Envoi en cours ..."); }

QString sujetPdf(const PdfMailTab &tab, const QDateTime &now)
{
    QString subject = trimSpaces(tab.txtTitreMsgEmail);
    if (tab.chkEmail_WithDate == 1)
        subject += QStringLiteral(" - Envoyé le ") + now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return subject;
}

int Envoi_Mail_PDF(const PdfMailTab &tab, const FlexGridModel &grid, int row, const QStringList &attachments,
                   bool &stop, const AccountReader &account, MailTally *tally)
{
    ProgressWindow &wait = frmWait();
    const MailSetup setup = readMailSetup(account());
    if (!setup.ok()) {
        wait.hide();
        showSetupStop(setup);
        stop = true;
        wait.show();
        return 0;
    }
    const QString subject = sujetPdf(tab, QDateTime::currentDateTime());
    const int col = addressColumn(tab.cboCol_EMail);
    const QString cell = (row >= 0 && row < grid.Rows() && col < grid.Cols()) ? grid.TextMatrix(row, col).trimmed()
                                                                              : QString();
    if (cell.isEmpty())
        return 0;
    const QString person = (grid.TextMatrix(row, 0) + u' ' + grid.TextMatrix(row, 1)).simplified();
    int sent = 0;
    for (const QString &address : adresses(cell)) {
        const QString result = envoyer(compose(setup, address, subject, tab.txtCorpsMsgEmail, attachments),
                                       setup.server);
        if (result == kMailOk) {
            ++sent;
            if (tally)
                ++tally->accepted;
            continue;
        }
        if (tally)
            tally->failed.append({address, person, result});
        // The server would be refused the same way for every message: the run ends here, on the box
        // that says why.
        const bool everyMessage = refusesEveryMessage(result);
        // Otherwise a run that ends on its own box names the address there, with the others: the send
        // goes on without a word. Only a mailing without an end box names it now.
        if (everyMessage || !tally) {
            wait.hide();
            MsgBox(QStringLiteral("Erreur dans l'envoi par email à : ") + address + QStringLiteral("\r\nDescription : ")
                       + result,
                   vbInformation | vbOKOnly, kProblemTitle);
            wait.show();
        }
        if (everyMessage) {
            stop = true;
            break;
        }
    }
    return sent;
}

QString failuresText(int accepted, const QList<MailFailure> &failed)
{
    QString text;
    if (accepted == 0)
        text += QStringLiteral("Aucun message n'a été accepté par le serveur.");
    else if (accepted == 1)
        text += QStringLiteral("1 message accepté par le serveur.");
    else
        text += QStringLiteral("%1 messages acceptés par le serveur.").arg(accepted);
    text += QStringLiteral("\r\n");
    if (failed.isEmpty())
        return text + QStringLiteral("Aucun message en échec.");
    text += failed.size() == 1 ? QStringLiteral("1 message en échec :")
                               : QStringLiteral("%1 messages en échec :").arg(failed.size());
    // Each on its line: the address, whose cell it is, and why it failed.
    for (const MailFailure &f : failed) {
        text += QStringLiteral("\r\n- ") + (f.address.trimmed().isEmpty() ? QStringLiteral("(adresse vide)") : f.address);
        if (!f.person.isEmpty())
            text += QStringLiteral(" (") + f.person + u')';
        if (!f.reason.isEmpty())
            text += QStringLiteral(" : ") + wire::headerValue(f.reason);
    }
    return text;
}

QString sendingEndText(const MailTally &tally)
{
    return QStringLiteral("Fin de l'envoi du visagerie par email") + QStringLiteral("\r\n")
           + failuresText(tally.accepted, tally.failed);
}

MsgBoxIcon sendingEndIcon(const MailTally &tally)
{
    return tally.failed.isEmpty() ? vbInformation : vbExclamation;
}

void showSendingEnd(const MailTally &tally)
{
    MsgBox(sendingEndText(tally), sendingEndIcon(tally), QStringLiteral("OMBRIX - Diffusion du visagerie"));
}

QVector<QStringList> adressesDestinataires(const QVector<RecipientRow> &rows, int col)
{
    QVector<QStringList> out;
    out.reserve(rows.size());
    for (const RecipientRow &row : rows)
        out.append(row.ticked ? adresses(row.cells.value(col)) : QStringList());
    return out;
}

RecipientRun Envoi_Mail_Destinataires(const QVector<RecipientRow> &rows, int listIndex,
                                      const QString &subject, const QString &body, const QStringList &attachments,
                                      bool &failed, const AccountReader &account)
{
    RecipientRun run;
    const MailSetup setup = readMailSetup(account());
    if (!setup.ok()) {
        showSetupStop(setup);
        failed = true;
        run.settingsStop = true;
        return run;
    }
    const int col = addressColumn(listIndex);
    // The persons of the checklist, counted as a person counts them ("1/10" for ten persons): the
    // bar full as the last one is sent.
    const int total = int(rows.size());
    ProgressWindow &wait = frmWait();
    const QString info = QStringLiteral("Envoi par email du visagerie ...%1/%2");
    // The progress window has the focus while the messages go, and a key it refuses is answered.
    const ProgressRefusal refusal(sendingRefusalWords());
    if (!rows.isEmpty()) {
        wait.setRange(0, total);
        wait.setValue(1);
        wait.setInfo(info.arg(1).arg(total));
        wait.setBarVisible(true);
        wait.show();
    }
    const QVector<QStringList> addresses = adressesDestinataires(rows, col);
    for (int r = 0; r < rows.size(); ++r)
        if (rows.at(r).ticked && addresses.at(r).isEmpty())
            ++run.withoutAddress;
    for (int r = 1; r <= total; ++r) {
        wait.setInfo(info.arg(r).arg(total));
        wait.setValue(r);
        windowTurn();
        for (const QString &address : addresses.at(r - 1)) {
            const QString result = envoyer(compose(setup, address, subject, body, attachments), setup.server);
            if (result == kMailOk) {
                ++run.sent;
                continue;
            }
            ++run.failed;
            failed = true;
            // The server would be refused the same way for every message: the run ends here, on the
            // box that says why.
            if (refusesEveryMessage(result)) {
                wait.unload();
                MsgBox(QStringLiteral("Erreur dans l'envoi par email : ") + result, vbInformation | vbOKOnly,
                       kProblemTitle);
                return run;
            }
            // Any other failure is this message's own: named, with the others, once the run is over.
            run.failures.append({address, QString(rows.at(r - 1).text).replace(Win1252::chr(160), u' ').simplified(),
                                 result});
        }
    }
    wait.unload();
    if (!run.failures.isEmpty())
        MsgBox(QStringLiteral("Erreur dans l'envoi par email : ") + failuresText(run.sent, run.failures),
               vbInformation | vbOKOnly, kProblemTitle);
    return run;
}

QString recipientsEndText(const RecipientRun &run)
{
    QString text = QStringLiteral("Message envoyé correctement.");
    if (run.withoutAddress == 1)
        text += QStringLiteral("\r\n1 personne cochée n'a pas d'adresse dans la colonne choisie : elle n'a pas reçu "
                               "le message.");
    else if (run.withoutAddress > 1)
        text += QStringLiteral("\r\n%1 personnes cochées n'ont pas d'adresse dans la colonne choisie : elles n'ont "
                               "pas reçu le message.")
                    .arg(run.withoutAddress);
    return text;
}

QString Taille_Ko_Mo(qint64 kilobytes)
{
    if (kilobytes < 1024)
        return QString::number(kilobytes) + QStringLiteral(" Ko");
    QLocale french(QLocale::French, QLocale::France);
    french.setNumberOptions(QLocale::OmitGroupSeparator);
    return french.toString(double(kilobytes) / 1024.0, 'f', 1) + QStringLiteral(" Mo");
}

qint64 sizeAfterAdding(const QStringList &paths)
{
    qint64 bytes = 0;
    for (const QString &p : paths)
        bytes += QFileInfo(p).size();
    return roundHalfEven(double(bytes) / 1024.0);
}

qint64 sizeAfterRemoval(const QStringList &paths)
{
    qint64 total = 0;
    for (const QString &p : paths)
        total = roundHalfEven(double(total) + double(QFileInfo(p).size()) / 1024.0);
    return total;
}

QString attachmentCountText(int count)
{
    return QString::number(count) + (count < 2 ? QStringLiteral(" pièce jointe") : QStringLiteral(" pièces jointes"));
}

} // namespace ombrix::mail

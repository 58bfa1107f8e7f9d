#pragma once
// Text pieces of the web pages: the file-safe page name, the escaping of every value that comes
// from a person, a column or a setting for the place it lands in, and the bytes of a page file
// (Windows-1252, a numeric character reference for a character beyond it).
#include <QByteArray>
#include <QList>
#include <QString>

namespace ombrix::web {

// `HTML_Nom_Page`: lower case without accents; chr(160), space, - , ; \ / ' < > ? * | : and the
// double quote become "_"; runs of "_" collapse to one. "Mon Groupe 2-B" gives "mon_groupe_2_b".
QString HTML_Nom_Page(const QString &text);

// The letter a name falls under, which names its anchor in the index and every link to it: the
// first letter of the trimmed name without its accent, in upper case ("Émile" gives "E", "œil"
// gives "O"); "_" for a name that does not start with a letter A to Z (empty, a digit, a sign).
QString nameLetter(const QString &name);

// HTML text and double-quoted attribute values: & < > " become entities.
QString htmlText(const QString &text);
// Appends `text` to `out` escaped as htmlText escapes it.
void appendHtmlText(QString &out, QStringView text);
// A relative address for `src`/`href`: ASCII characters that would change the meaning of the address
// are percent-encoded (a space gives %20); letters beyond ASCII are left for the browser.
// `keepSpaces` leaves spaces as they are.
QString relativeAddress(const QString &path, bool keepSpaces = false);
// A text for the inside of a single-quoted JavaScript string that stands in a "javascript:" link:
// backslash and quote escaped for the script, "%" kept from the link's own percent-decoding, line
// breaks dropped. The result still needs htmlText for its attribute.
QString scriptLinkString(const QString &text);
// Percent-encoding for a `mailto:` address list (";" between addresses is kept) and for its subject.
QString mailAddress(const QString &addresses);
QString mailSubject(const QString &subject);
// The web address a datum may link to: the text itself when it is an http or https address, the
// text after "http://" when it starts with "www"; "" for anything else (no link is made).
QString dataWebLink(const QString &text);

// A page file's text: lines appended with CR LF, then its bytes. The text is encoded as it comes,
// a few tens of thousands of characters at a time, into parts that are written one after the
// other: a page holding a value of megabytes holds it once, as its bytes, never as a text of twice
// the size beside them nor copied again as the page grows.
class PageText {
public:
    void put(const QString &s)
    {
        m_pending += s;
        settle();
    }
    // Puts `text` with its HTML characters escaped, without a copy of it in between.
    void putText(QStringView text);
    void line(const QString &s = QString())
    {
        m_pending += s;
        m_pending += QLatin1String("\r\n");
        settle();
    }
    // The page as written so far: what is encoded already read back from its bytes (a character
    // beyond the code page as its reference), the rest as it was put.
    QString text() const;
    QByteArray bytes() const;
    // The page's bytes in parts, in order; the page starts again empty.
    QList<QByteArray> take();

private:
    // Encodes the text put so far once it is long enough, up to its last character below U+0300:
    // no character from there on can compose with one before it, so each part is composed alone.
    void settle();

    QString m_pending;
    QList<QByteArray> m_parts;
};

// Windows-1252 bytes of the text in composed form, a character outside the code page written as "&#N;"
// (N its code point).
QByteArray pageBytes(const QString &text);

} // namespace ombrix::web

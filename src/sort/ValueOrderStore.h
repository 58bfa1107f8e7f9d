#pragma once
// Where the sort dialog reads the board's columns and keeps their custom value orders: the `COL`
// elements (title `NameCOL`, assisted-input list `SaisieCOL`) and the `HIERARCol` elements (value
// order `HIERARValue`, values joined by character 159, the first value having rank 1) of the board
// document. The sort engine itself works on plain lists; this is the thin layer over the document.
#include <QDomDocument>
#include <QString>
#include <QStringList>

#include <functional>

namespace ombrix {

class Board;

class ValueOrderStore {
public:
    virtual ~ValueOrderStore() = default;
    // NameCOL of every COL element, in document order.
    virtual QStringList columnNames() const = 0;
    // HIERARValue of the column at COL position `pos` ("" when missing).
    virtual QString hierarValue(int pos) const = 0;
    // Writes it; false when the column has no HIERARCol element.
    virtual bool setHierarValue(int pos, const QString &value) = 0;
    // Text of the column's SaisieCOL ("" when missing).
    virtual QString assistedInputText(int pos) const = 0;
    // Saves the board file; false with the reason in `error` when it could not be written.
    virtual bool save(QString *error) = 0;
};

// The same on a board document held in memory; `saver` writes it to its file (none: nothing to save).
class DocumentValueOrderStore : public ValueOrderStore {
public:
    using Saver = std::function<bool(QString *error)>;
    explicit DocumentValueOrderStore(QDomDocument &doc, Saver saver = {}) : m_doc(doc), m_saver(std::move(saver)) {}
    QStringList columnNames() const override;
    QString hierarValue(int pos) const override;
    bool setHierarValue(int pos, const QString &value) override;
    QString assistedInputText(int pos) const override;
    bool save(QString *error) override;

private:
    QDomDocument &m_doc;
    Saver m_saver;
};

// The open board of the run, saved through the board's atomic save.
DocumentValueOrderStore boardValueOrderStore(Board &board);

} // namespace ombrix

#pragma once
// A small PDF reader of our own, for the tests: it reads the cross-reference table and the trailer,
// loads objects at the offsets the table gives and parses their values, so the tests check the
// writer's file structure without restating the writer.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace pdftest {

struct Value {
    enum Type { Null, Bool, Number, String, Name, Array, Dict, Ref, Keyword } type = Null;
    double number = 0;
    QByteArray text; // string bytes (escapes resolved), name without "/", keyword
    QList<Value> items;
    QMap<QByteArray, Value> dict;
    int ref = 0;

    const Value &operator[](const char *key) const;
    bool has(const char *key) const { return type == Dict && dict.contains(key); }
    int toInt() const { return int(number); }
};

struct Object {
    int number = 0;
    qint64 offset = 0;     // as the table gives it
    qint64 objOffset = 0;  // where "n 0 obj" stands
    Value value;
    bool hasStream = false;
    QByteArray stream;
};

class Document {
public:
    // Parses the whole file; false with a reason when the structure is broken.
    bool load(const QByteArray &bytes, QString *error);
    const QByteArray &bytes() const { return m_bytes; }
    qint64 startxref() const { return m_startxref; }
    qint64 xrefPosition() const { return m_xrefPos; }
    int size() const { return m_size; }
    const Value &trailer() const { return m_trailer; }
    const QMap<int, Object> &objects() const { return m_objects; }
    const Object &object(int n) const;
    const Value &resolve(const Value &v) const;
    QList<int> pageObjects() const;             // in the order of the pages tree
    QByteArray pageContent(int pageIndex) const; // 0-based
    QByteArray rawXref() const { return m_rawXref; }

private:
    QByteArray m_bytes;
    qint64 m_startxref = -1, m_xrefPos = -1;
    int m_size = 0;
    Value m_trailer;
    QMap<int, Object> m_objects;
    QByteArray m_rawXref;
};

// Parses one value at `pos` (whitespace and comments skipped first); advances pos.
bool parseValue(const QByteArray &b, qsizetype &pos, Value &out);
void skipSpace(const QByteArray &b, qsizetype &pos);

} // namespace pdftest

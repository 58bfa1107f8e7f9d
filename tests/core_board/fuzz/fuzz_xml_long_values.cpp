// libFuzzer entry for the reading of long values beside the XML parser (configure with
// -DOMBRIX_FUZZ=ON and clang). Every "`" of the input becomes a run of ordinary letters longer than
// what is read aside, so that short inputs reach the long-value reader around whatever the fuzzer
// puts beside them (references, CDATA, quotes, carriage returns, encodings, errors). The document
// read with its long values set aside must be the document the parser alone gives: both read it,
// node for node, or both refuse it with the same error at the same place.
#include <QByteArray>
#include <QDomDocument>
#include <cstdlib>
#include <cstring>

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlLongValues.h"

using namespace ombrix::XmlDocument;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QByteArray run(detail::kLongValueBytes + 7, 'v');
    QByteArray bytes;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '`')
            bytes += run;
        else
            bytes += char(data[i]);
    }
    QDomDocument aside;
    ParseError asideError;
    const bool asideRead = parse(aside, bytes, QStringLiteral("fuzz"), &asideError);
    QDomDocument whole;
    ParseError wholeError;
    const bool wholeRead = detail::parseWithoutSettingAside(whole, bytes, QStringLiteral("fuzz"), &wholeError);
    if (asideRead != wholeRead)
        std::abort();
    if (!asideRead) {
        if (asideError.errorCode != wholeError.errorCode || asideError.line != wholeError.line
            || asideError.column != wholeError.column || asideError.reason != wholeError.reason)
            std::abort();
        return 0;
    }
    if (serialize(aside) != serialize(whole))
        std::abort();
    return 0;
}

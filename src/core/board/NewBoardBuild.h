#pragma once
// Internal helpers of the new-board build: the settings template and the fillers of each family.
#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include "core/board/BoardDocument.h"

namespace ombrix::newboard {

// The settings template: section [OPTIONSDefaults] of the settings file, in use unless
// [Options] "Configuration identique" is "0".
class SettingsTemplate {
public:
    // `builtInOnly`: the template is not used, whatever the settings file says.
    explicit SettingsTemplate(const QString &iniPath, bool builtInOnly = false);
    // The option's text, as stored ("" when missing).
    const QString &option() const { return m_option; }
    bool inUse() const { return m_option != QLatin1String("0"); }
    // The category-image records come from the template only when the option is exactly "1".
    bool imagesInUse() const { return m_option == QLatin1String("1"); }
    // The stored value of a template key ("" when missing).
    QString stored(const QString &key) const;
    // "template as stored": in use, the stored value even when empty; otherwise the built-in value.
    QString asStored(const QString &key, const QString &builtin) const;
    // "template or default": in use and not empty, the stored value; otherwise the built-in value.
    QString orDefault(const QString &key, const QString &builtin) const;

private:
    QString m_iniPath;
    QString m_option;
};

// The first element of that name in the document (the groups exist when the fillers run).
inline QDomElement group(const QDomDocument &doc, const QString &tag) { return xmlElement(doc, tag, 0); }

void fillPrint(QDomDocument &doc, const SettingsTemplate &t, const std::optional<PrinterValues> &printer);
void fillPdf(QDomDocument &doc, const SettingsTemplate &t);
void fillHtml(QDomDocument &doc);
void fillSearchPic(QDomDocument &doc, const QString &dataFolder, const QString &programFolder);
void fillImages(QDomDocument &doc, const SettingsTemplate &t);
void fillEmail(QDomDocument &doc, const SettingsTemplate &t);

// The body of a new board's mailing message: "Bonjour," chr(160) "je vous prie ...".
QString defaultEmailBody();

} // namespace ombrix::newboard

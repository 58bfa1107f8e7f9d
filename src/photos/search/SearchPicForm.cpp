// The photo-search dialog's values read from the board.
#include "photos/search/SearchPicForm.h"

#include "core/board/BoardDocument.h"
#include "core/routines/PathRoutines.h"
#include "persons/BoardPersons.h"
#include "photos/search/SearchPicSettings.h"
#include "platform/files/IniFile.h"
#include "platform/pictures/UprightPhoto.h"

#include <QFileInfo>

namespace ombrix::photos {

namespace {

const QString kInvalid = QString::fromUtf8("Valeur de propriété non valide");
const QString kTypeMismatch = QString::fromUtf8("Incompatibilité de type");
const QString kNoObject = QString::fromUtf8("Variable objet ou variable de bloc With non définie");

class FormLoader {
public:
    FormLoader(const SearchPicFormContext &ctx, SearchPicForm &form)
        : m_ctx(ctx), f(form), m_doc(ctx.doc ? *ctx.doc : m_empty)
    {
    }

    void run()
    {
        // What the board lacks of the photo-search settings is added first, with a new board's values.
        if (m_ctx.doc) {
            SettingsDefaults defaults;
            defaults.dataFolder = m_ctx.dataFolder;
            defaults.programFolder = m_ctx.programFolder;
            completeWindowSettings(m_doc, {{QStringLiteral("SEARCH_PIC")}, defaults}, m_ctx.saveBoard);
        }
        m_hasFamily = !xmlElement(m_doc, QStringLiteral("SEARCH_PIC")).isNull();

        f.folder = stored(QLatin1String(SearchPic::DrivePicDefault), 1);
        if (f.folder.isEmpty() || !QFileInfo(f.folder).isDir())
            f.folder = m_ctx.dataFolder;
        const QString type = stored(QLatin1String(SearchPic::TypeSearch), 3);
        f.searchType = type.isEmpty() || type == QLatin1String("0") ? 0 : 1;
        QString t = stored(QLatin1String(SearchPic::SearchDir), 4);
        f.directories = flag(t.isEmpty() ? QStringLiteral("1") : t, 4, true, true);
        t = stored(QLatin1String(SearchPic::FilesSorted), 5);
        f.sortedOrder = flag(t.isEmpty() ? QStringLiteral("0") : t, 5, true, false);
        t = stored(QLatin1String(SearchPic::Sensibility), 6);
        const int precision = t.isEmpty() ? 4 : numberAtStart(t);
        if (precision < 0 || precision > 5) {
            error(380, 6, kInvalid);
            f.precision = 4;
        } else {
            f.precision = precision;
        }
        f.caseSensitive = flag(stored(QLatin1String(SearchPic::MajMin), 7), 7, false, false);
        f.specialCharacters = flag(stored(QLatin1String(SearchPic::CarSpec), 7), 7, false, false);
        f.extensions[0] = flag(stored(QLatin1String(SearchPic::ExtJPEG), 8), 8, false, true);
        f.extensions[1] = flag(stored(QLatin1String(SearchPic::ExtBMP), 8), 8, false, true);
        f.extensions[2] = flag(stored(QLatin1String(SearchPic::ExtGIF), 8), 8, false, true);
        f.prefix = stored(QLatin1String(SearchPic::PrefixeFile), 8);
        const QString sep = stored(QLatin1String(SearchPic::CarSeparation), 9);
        f.separatorEntry = 6;
        for (int i = 0; i < 6; ++i)
            if (sep == QLatin1String(kSearchPicSeparators[i]))
                f.separatorEntry = i;
        f.eraseReference = flag(stored(QLatin1String(SearchPic::EraseRefPic), 10), 10, false, true);
        for (int n = 0; n < 3; ++n) {
            stored(SearchPic::pathTag(n), 12 + n);
            f.defaultPictures[size_t(n)] = m_ctx.doc ? repairDefaultPhoto(m_doc, n, m_ctx.programFolder) : QString();
            if (!FileExists(f.defaultPictures[size_t(n)]))
                error(53, 12 + n, QString::fromUtf8("Fichier introuvable"));
        }
        for (const QDomElement &c : persons::colElements(m_doc))
            f.columns << c.attribute(QStringLiteral("NameCOL"));
        for (int n = 0; n < 3; ++n) {
            SearchPicForm::Profile &p = f.profiles[size_t(n)];
            t = stored(SearchPic::checkedTag(n), 16);
            p.checked = flag(t.isEmpty() ? QStringLiteral("0") : t, 16, true, false);
            t = stored(SearchPic::columnTag(n), 16);
            int index = 0;
            if (!t.isEmpty() && !readWholeNumber(t, &index)) {
                error(13, 16, kTypeMismatch);
                index = 0;
            } else if (index < 0 || index > f.columns.size()) {
                error(380, 16, kInvalid);
                index = 0;
            }
            p.column = index;
            p.text = stored(SearchPic::tagText(n), 16);
        }
        const QString tab = LireINI(m_ctx.iniPath, QStringLiteral("Options"), QStringLiteral("Pref Tab start"));
        int tabIndex = 0;
        if (!tab.isEmpty() && !readWholeNumber(tab, &tabIndex)) {
            error(13, 19, kTypeMismatch);
            tabIndex = 0;
        } else if (tabIndex < 0 || tabIndex > 1) {
            error(380, 19, kInvalid);
            tabIndex = 0;
        }
        f.tab = tabIndex;
    }

private:
    void error(int number, int step, const QString &description)
    {
        if (f.errorNumber != 0)
            return;
        f.errorNumber = number;
        f.errorStep = step;
        f.errorDescription = description;
    }
    // A stored value: its text, with the error of a missing child.
    QString stored(const QString &tag, int step)
    {
        if (!m_hasFamily || xmlElement(m_doc, QStringLiteral("SEARCH_PIC")).firstChildElement(tag).isNull())
            error(91, step, kNoObject);
        return readSearchPic(m_doc, tag);
    }
    // A check box's value: 0, 1 (or 2, shown ticked); anything else is refused for `dflt`.
    bool flag(const QString &text, int step, bool wholeNumber, bool dflt)
    {
        int v = 0;
        if (wholeNumber) {
            if (!readWholeNumber(text, &v)) {
                error(13, step, kTypeMismatch);
                return dflt;
            }
        } else {
            v = numberAtStart(text);
        }
        if (v < 0 || v > 2) {
            error(380, step, kInvalid);
            return dflt;
        }
        return v != 0;
    }

    const SearchPicFormContext &m_ctx;
    SearchPicForm &f;
    QDomDocument m_empty;
    QDomDocument &m_doc;
    bool m_hasFamily = false;
};

} // namespace

SearchPicForm loadSearchPicForm(const SearchPicFormContext &ctx)
{
    SearchPicForm f;
    FormLoader(ctx, f).run();
    return f;
}

QImage defaultPhotoThumbnail(const QString &path)
{
    PhotoReader reader(path);
    const QSize size = FileExists(path) ? reader.size() : QSize();
    if (!size.isValid())
        return QImage();
    int h = 60;
    int w = h * size.width() / size.height();
    if (w > 60) {
        h = qMax(1, size.height() * 60 / size.width());
        w = 60;
    }
    return reader.read(QSize(qMax(1, w), h));
}

} // namespace ombrix::photos

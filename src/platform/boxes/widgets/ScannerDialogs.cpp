/*
 * Builds a modal dialog from the choices a scanner reports and hands the user's choices back in a
 * copy of the settings. Each combo box shows a readable label but carries the device's own value
 * as item data, so what comes back is what the device understands. The install functions register
 * the dialog as the settings handler, and the window's turn and a job hold as the scanner waits.
 */
#include "platform/boxes/widgets/ScannerDialogs.h"

#include "platform/jobs/widgets/FrmWait.h"
#include "platform/jobs/ProgramJob.h"
#include "platform/jobs/widgets/JobHold.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrix::capture {

// The lookup ignores case and surrounding spaces: " Gray " gives "Niveaux de gris". An unknown
// name comes back exactly as given. Several names share one label ("lineart" and "binary"), so a
// label cannot be turned back into a device name.
QString scanChoiceLabel(const QString &deviceName)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("lineart"), QStringLiteral("Noir et blanc")},
        {QStringLiteral("binary"), QStringLiteral("Noir et blanc")},
        {QStringLiteral("halftone"), QStringLiteral("Noir et blanc tramé")},
        {QStringLiteral("gray"), QStringLiteral("Niveaux de gris")},
        {QStringLiteral("grayscale"), QStringLiteral("Niveaux de gris")},
        {QStringLiteral("color"), QStringLiteral("Couleur")},
        {QStringLiteral("color lineart"), QStringLiteral("Couleur au trait")},
        {QStringLiteral("color halftone"), QStringLiteral("Couleur tramée")},
        {QStringLiteral("flatbed"), QStringLiteral("Vitre d'exposition")},
        {QStringLiteral("automatic document feeder"), QStringLiteral("Chargeur automatique de documents")},
        {QStringLiteral("adf"), QStringLiteral("Chargeur automatique de documents")},
        {QStringLiteral("adf front"), QStringLiteral("Chargeur automatique (recto)")},
        {QStringLiteral("adf back"), QStringLiteral("Chargeur automatique (verso)")},
        {QStringLiteral("adf duplex"), QStringLiteral("Chargeur automatique (recto verso)")},
        {QStringLiteral("duplex"), QStringLiteral("Chargeur automatique (recto verso)")},
        {QStringLiteral("transparency adapter"), QStringLiteral("Adaptateur pour transparents")},
        {QStringLiteral("transparency unit"), QStringLiteral("Adaptateur pour transparents")},
        {QStringLiteral("negative"), QStringLiteral("Négatifs")},
    };
    return labels.value(deviceName.trimmed().toLower(), deviceName);
}

namespace {

// Stores each device name as item data next to its label, because settings() reads the data and
// not the text. A current name that is not in the list selects the first entry; with an empty list
// the box has no selection.
void fillNames(QComboBox *box, const QStringList &names, const QString &current)
{
    for (const QString &name : names)
        box->addItem(scanChoiceLabel(name), name);
    const int i = box->findData(current);
    box->setCurrentIndex(i >= 0 ? i : 0);
}

// The button box must have been created with both OK and Cancel, since button() returns null for a
// button it does not have.
void setFrenchButtons(QDialogButtonBox *buttons)
{
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
}

} // namespace

// All three boxes are created even when the device offers nothing for them, so the accessors
// return a widget in every case. They take the dialog as parent at once because a hidden box never
// joins the form layout.
ScanSettingsDialog::ScanSettingsDialog(const ScanSettings &settings, QWidget *parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("ScanSettingsDialog"));
    setWindowTitle(QStringLiteral("OMBRIX - Réglages de l'acquisition"));
    auto *layout = new QVBoxLayout(this);
    auto *device = new QLabel(QStringLiteral("Appareil : %1").arg(settings.deviceLabel), this);
    device->setObjectName(QStringLiteral("lblDevice"));
    device->setWordWrap(true);
    layout->addWidget(device);

    auto *form = new QFormLayout;
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("cboMode"));
    fillNames(m_mode, settings.modes, settings.mode);
    m_resolution = new QComboBox(this);
    m_resolution->setObjectName(QStringLiteral("cboResolution"));
    for (int dpi : settings.resolutions)
        m_resolution->addItem(QStringLiteral("%1 ppp").arg(dpi), dpi);
    // A resolution the device does not list falls back to the first one: 200 asked of 75, 150 and
    // 300 selects 75.
    const int r = m_resolution->findData(settings.resolution);
    m_resolution->setCurrentIndex(r >= 0 ? r : 0);
    m_source = new QComboBox(this);
    m_source->setObjectName(QStringLiteral("cboSource"));
    fillNames(m_source, settings.sources, settings.source);
    // A setting the device does not offer is not shown.
    if (!settings.modes.isEmpty())
        form->addRow(QStringLiteral("Mode :"), m_mode);
    else
        m_mode->hide();
    if (!settings.resolutions.isEmpty())
        form->addRow(QStringLiteral("Résolution :"), m_resolution);
    else
        m_resolution->hide();
    if (!settings.sources.isEmpty())
        form->addRow(QStringLiteral("Source :"), m_source);
    else
        m_source->hide();
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    setFrenchButtons(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

// Starts from the settings received, so the fields the dialog does not edit, such as the device
// label and the lists, pass through. An empty box has no current data (a resolution would read as
// 0), so its field keeps the value received.
ScanSettings ScanSettingsDialog::settings() const
{
    ScanSettings s = m_settings;
    if (m_mode->count() > 0)
        s.mode = m_mode->currentData().toString();
    if (m_resolution->count() > 0)
        s.resolution = m_resolution->currentData().toInt();
    if (m_source->count() > 0)
        s.source = m_source->currentData().toString();
    return s;
}

void installScanSettingsDialog()
{
    // The caller's settings are overwritten only after OK; on "Annuler" they stay as they were and
    // the handler returns false. exec() blocks here until the dialog closes.
    setScanSettingsHandler([](ScanSettings &settings) {
        ScanSettingsDialog dialog(settings, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        settings = dialog.settings();
        return true;
    });
}

void installScannerWaits()
{
    // The shared_ptr<void> keeps the JobHold type out of the waits' interface, yet still runs its
    // destructor when the last copy goes.
    setScannerWaits({windowTurn, [] { return std::shared_ptr<void>(std::make_shared<JobHold>()); }});
}

} // namespace ombrix::capture

#pragma once
// The settings of a scanner or camera before an acquisition: mode, resolution and source as the
// device offers them, with OK / Annuler. installScanSettingsDialog() makes it the live handler of
// platform/capture (the live handlers install it).
#include "platform/capture/ScannerSource.h"

#include <QDialog>

class QComboBox;

namespace ombrix::capture {

// What the dialogs show for a mode or source name of a device: the usual SANE names in French,
// any other name as the device gives it.
QString scanChoiceLabel(const QString &deviceName);

class ScanSettingsDialog : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("ombrixProgramWindow", "yes") // a window of the program (KeyboardAccess::isProgramWindow)
public:
    explicit ScanSettingsDialog(const ScanSettings &settings, QWidget *parent = nullptr);
    // The settings with the choices of the dialog (device names).
    ScanSettings settings() const;

    QComboBox *modeBox() const { return m_mode; }
    QComboBox *resolutionBox() const { return m_resolution; }
    QComboBox *sourceBox() const { return m_source; }

private:
    ScanSettings m_settings;
    QComboBox *m_mode = nullptr;
    QComboBox *m_resolution = nullptr;
    QComboBox *m_source = nullptr;
};

// Installs the dialog as the live settings handler.
void installScanSettingsDialog();

// Installs the live scanner waits: the window's turn between the slices of a source's waits
// (`windowTurn`), and a `JobHold` held while a device is searched for or opened.
void installScannerWaits();

} // namespace ombrix::capture

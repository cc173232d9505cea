#pragma once

#include "link/DeviceAccess.h"
#include "link/PortTrouble.h"
#include "settings/Localization.h"

#include <QDialog>
#include <array>
#include <functional>

class QLabel;

namespace cross {

// The driver-problem window, shown when the port cannot be opened: four
// panels `pnl1`..`pnl4` (French, English, Dutch, Italian), each saying that
// the transmitter's driver is not installed correctly, with a link word
// that asks for the FAQ. Only the interface language's panel is shown, all
// four for another language. Each panel then says, in its language, which of
// the port troubles it is and what to do (`PortTroubleAdvice`): a device
// this user may not open, a device that does not exist while a transmitter
// is plugged in elsewhere, or no transmitter at all (the driver text and its
// FAQ link stay for that one only).
class PortErrorWindow : public QDialog {
    Q_OBJECT
  public:
    explicit PortErrorWindow(const QString& settingsPath, QWidget* parent = nullptr);
    // Over the data folder's settings file.
    explicit PortErrorWindow(QWidget* parent = nullptr);

    // Shows the window for a device that could not be opened, always on top.
    void showFor(const QString& device, const QString& error);
    // Fills the window for that device without showing it.
    void prepare(const QString& device, const QString& error);

    // How the device is looked at; replaceable in tests.
    void setDiagnosis(std::function<DeviceDiagnosis(const QString&)> diagnose) {
        m_diagnose = std::move(diagnose);
    }
    // The transmitters plugged in; replaceable in tests.
    void setTransmitters(std::function<QStringList()> transmitters) {
        m_transmitters = std::move(transmitters);
    }
    // What the window said last.
    PortTrouble trouble() const { return m_trouble; }

  signals:
    // A link word was clicked: the main window's FAQ command.
    void faqRequested();

  private:
    QString m_settingsPath;
    std::function<DeviceDiagnosis(const QString&)> m_diagnose;
    std::function<QStringList()> m_transmitters = &PluggedTransmitters;
    PortTrouble m_trouble = PortTrouble::Other;
    std::array<QWidget*, kLanguagePanels> m_panels{};
    std::array<std::array<QLabel*, 2>, kLanguagePanels> m_driver{}; // message, link
    std::array<QLabel*, kLanguagePanels> m_rights{};
    QLabel* m_detail = nullptr;
};

} // namespace cross

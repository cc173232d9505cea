#pragma once

#include "link/HardwareSettings.h"
#include "link/PortDiscovery.h"
#include "settings/PortSettings.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace cross {

class RadioGroup;
class SignLink;
class StatusWindow;

// Where the Port window reads and writes: the settings file and the known
// displays folder ("Regedit").
struct PortWindowFiles {
    QString settings;
    QString displays;
    static PortWindowFiles dataFolder();
};

// The Port window "Port": the port `rdcom` ("Com1".."Com6"), manual mode
// `CheckBox1` ("REGLAGE MANUEL:") with any serial device in `cbbDevice` (one
// this user may not open marked so, and for a transmitter what to do in
// `lblNoAccess`), and three hardware settings sent to the display chosen in
// `cbb1`: the outline `rg1` sent by "OK" (`Button1`), the temperature calibration
// `SpinEdit1` sent by "℃" (`Button2`), and the hardware style `rgStyle`,
// hidden until `rzbtbtn1` shows it, sent by its `btn1`. Displays are added
// by serial number (`edtSerial`, `btnAdd`) and forgotten (`btnRemove`).
//
// Manual mode and the port number act on the link's port selection; every
// exchange shows its progress in the status window.
class PortWindow : public QDialog {
    Q_OBJECT
  public:
    PortWindow(SignLink& link, PortWindowFiles files, QWidget* parent = nullptr);
    explicit PortWindow(SignLink& link, QWidget* parent = nullptr);

    void setStatusWindow(StatusWindow* status) { m_status = status; }
    // The serial devices offered for manual mode; replaceable in tests.
    void setDeviceLister(std::function<QList<SerialDeviceEntry>()> list) {
        m_listDevices = std::move(list);
    }
    // The yes/no question before a display is forgotten.
    void setQuestion(std::function<bool(const QString&)> ask) { m_ask = std::move(ask); }

  signals:
    // A display was added or forgotten.
    void displaysChanged();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void build();
    void fillDisplays(const QString& select);
    void fillDevices();
    void showSerialMessage(QLabel* shown);
    PortSettings taken() const;
    // Sends one setting with the status window around it; nothing without a
    // display.
    void sendSetting(HardwareSetting setting, const QString& serial, int value);
    void saveAndClose();
    void sendCalibration();
    void sendStyle();
    void addDisplay();
    void removeDisplay();
    void setManualMode(bool on);
    // The tool tips from their translated hidden labels.
    void applyHints();
    void deviceChosen();

    SignLink& m_link;
    PortWindowFiles m_files;
    PortSettings m_stored;
    StatusWindow* m_status = nullptr;
    std::function<QList<SerialDeviceEntry>()> m_listDevices;
    std::function<bool(const QString&)> m_ask;

    RadioGroup* m_rdcom = nullptr;
    QCheckBox* m_manual = nullptr;
    QComboBox* m_cbbDevice = nullptr;
    QComboBox* m_displays = nullptr;
    QLineEdit* m_edtSerial = nullptr;
    QPushButton* m_btnAdd = nullptr;
    QPushButton* m_btnRemove = nullptr;
    QLabel* m_noAccess = nullptr;
    QLabel* m_badSerial = nullptr;
    QLabel* m_knownSerial = nullptr;
    QLabel* m_notWritten = nullptr;
    QLabel* m_removeQuestion = nullptr;
    QLabel* m_outlineSends = nullptr;
    QList<QPair<QLabel*, QWidget*>> m_hints; // tool tip text, its control
    RadioGroup* m_outline = nullptr;
    QPushButton* m_ok = nullptr;
    QSpinBox* m_calibration = nullptr;
    QPushButton* m_sendCalibration = nullptr;
    QPushButton* m_showStyle = nullptr;
    RadioGroup* m_rgStyle = nullptr;
    QPushButton* m_sendStyle = nullptr;
};

} // namespace cross

// The Port window against the simulated sign on a pseudo-terminal: the
// displays it adds and forgets, the settings it stores and the hardware
// settings it sends.
#include "link/ui/PortWindow.h"
#include "link/CommandCatalogue.h"
#include "link/KnownDisplays.h"
#include "link/PauseSkippingWaiter.h"
#include "link/Port.h"
#include "link/PortSelection.h"
#include "link/SignLink.h"
#include "link/SignSimulator.h"
#include "link/Waiter.h"
#include "link/ui/LinkDemos.h"
#include "link/ui/StatusWindow.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/ui/RadioGroup.h"
#include "settings/ui/SettingsDemos.h"
#include "support/TempDataFolder.h"
#include "support/WindowCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace cross;

namespace {

// Upper-case hex with spaces between bytes, the same form as the simulator's recorded "frame"
// strings, so the two compare directly.
QString wireHex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

class PortWindowTest : public ::testing::Test {
  protected:
    // Each test starts from one settings file holding a chosen display (LD010-0007) and the
    // outline flag, plus two known displays, of which only LD010-0006 is in use.
    void SetUp() override {
        // The interface texts are loaded in French, and the no-access test compares against those
        // texts.
        Messages::load("FRANCAIS");
        data.write("tiaoping.ini", "[system]\nHardSN=LD010-0007\nOutline=1\n");
        data.write("Regedit/LD010-0006.ini", "[system]\nusing=1\n");
        data.write("Regedit/LD010-0007.ini", "[system]\nusing=0\n");
        QString error;
        // ASSERT stops the test here if the simulator cannot start, before any window is built.
        ASSERT_TRUE(sim.start(&error)) << error.toStdString();
        PortSelection sel;
        sel.portNumber = 3;
        sel.manualMode = true;
        // Manual mode with the simulator's device path makes the link talk to the simulator
        // instead of a real port. The port number 3 is what the window shows as the stored port.
        sel.manualDevice = sim.devicePath();
        status = std::make_unique<StatusWindow>(data.path("tiaoping.ini"));
        link = std::make_unique<SignLink>(port, waiter, sel, status.get());
        window = std::make_unique<PortWindow>(
            *link, PortWindowFiles{data.path("tiaoping.ini"), data.path("Regedit")});
        window->setStatusWindow(status.get());
        // Every confirmation question is recorded and answered with the current value of yes, so a
        // test can refuse by clearing it first.
        window->setQuestion([this](const QString& q) {
            questions << q;
            return yes;
        });
        // A fixed device list: an FTDI adapter with a description, and a cdc_acm device with
        // unknown vendor and none.
        window->setDeviceLister([] {
            return QList<SerialDeviceEntry>{
                {"/dev/ttyUSB0", "ttyUSB0", 0x0403, "ftdi_sio", "FT232R USB UART"},
                {"/dev/ttyACM0", "ttyACM0", -1, "cdc_acm", ""}};
        });
    }
    void show() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Children are found by object name. A missing one records a failure naming it, and the
    // pointer is still returned.
    template <typename T> T* child(const char* name) {
        T* c = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(const char* name) {
        QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton);
    }
    // Clicks a choice of a radio group on its indicator.
    void choose(const char* group, int item) {
        QRadioButton* b = child<RadioGroup>(group)->button(item);
        // The click lands in the square of the button's height at its left edge, where the
        // indicator sits.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->height() / 2, b->height() / 2));
    }
    void add(const QString& typed) {
        child<QLineEdit>("edtSerial")->setText(typed);
        click("btnAdd");
    }
    IniDocument settings() { return IniDocument::load(data.path("tiaoping.ini")); }
    // Returns the names of the visible message labels among the three, in fixed order, so a test
    // can check that exactly one is shown.
    QStringList shownMessages() {
        QStringList out;
        for (const char* n : {"lblBadSerial", "lblKnownSerial", "lblNotWritten"})
            if (child<QLabel>(n)->isVisible())
                out << QLatin1String(n);
        return out;
    }

    crosstest::TempDataFolder data;
    SignSimulator sim;
    Port port;
    EventLoopWaiter events;
    PauseSkippingWaiter waiter{events, 200};
    // Members are destroyed in reverse order, so the window goes before the link it holds and the
    // link before the status window it was given. The data folder outlives them all.
    std::unique_ptr<StatusWindow> status;
    std::unique_ptr<SignLink> link;
    std::unique_ptr<PortWindow> window;
    QStringList questions;
    bool yes = true;
};

TEST_F(PortWindowTest, ShowingSelectsTheStoredValues) {
    show();
    // The stored commport of 3 selects item 2, since ports count from 1 and items from 0.
    // Outline=1 selects item 1.
    EXPECT_EQ(child<RadioGroup>("rdcom")->itemIndex(), 2);
    EXPECT_EQ(child<RadioGroup>("rg1")->itemIndex(), 1);
    EXPECT_EQ(child<QComboBox>("cbb1")->currentText(), "LD010-0007");
    EXPECT_EQ(child<QSpinBox>("SpinEdit1")->value(), 0);
    EXPECT_FALSE(child<RadioGroup>("rgStyle")->isVisible());
    EXPECT_FALSE(child<QPushButton>("btn1")->isVisible());
    // rzbtbtn1 toggles the style group and its send button, which start hidden.
    click("rzbtbtn1");
    EXPECT_TRUE(child<RadioGroup>("rgStyle")->isVisible());
    EXPECT_TRUE(child<QPushButton>("btn1")->isVisible());
    click("rzbtbtn1");
    EXPECT_FALSE(child<QPushButton>("btn1")->isVisible());
    window->close();

    // A stored display that is gone leaves no choice; a port above the six
    // items leaves none either, and "OK" keeps it.
    QFile::remove(data.path("Regedit/LD010-0007.ini"));
    data.write("Regedit/GB310-0001.ini", "");
    link->selection().portNumber = 8;
    show();
    // The stored LD010-0007 is gone and two other displays remain, so no display is chosen. Port 8
    // has no item among the six.
    EXPECT_EQ(child<QComboBox>("cbb1")->currentIndex(), -1);
    EXPECT_EQ(child<RadioGroup>("rdcom")->itemIndex(), -1);
    // OK still stores the port that was kept, but with no display chosen it sends nothing.
    click("Button1");
    EXPECT_EQ(settings().readInteger("system", "commport", 0), 8);
    EXPECT_TRUE(sim.frames().isEmpty()); // no display chosen: nothing sent

    // With exactly one display known, it is the one.
    QFile::remove(data.path("Regedit/GB310-0001.ini"));
    show();
    EXPECT_EQ(child<QComboBox>("cbb1")->currentText(), "LD010-0006");
}

TEST_F(PortWindowTest, DisplaysAreAddedBySerialAndForgotten) {
    show();
    QSignalSpy changed(window.get(), &PortWindow::displaysChanged);
    const struct {
        const char* typed;
        const char* message; // shown afterwards, or nullptr
    } bad[] = {{"LD01-0006", "lblBadSerial"},
               {"LD0100-006", "lblBadSerial"},
               {"../../x.ini", "lblBadSerial"},
               {"LD010-0006", "lblKnownSerial"}};
    // Each bad entry shows exactly its own message and leaves the folder and displaysChanged
    // untouched. An already known serial counts as a bad entry too.
    for (const auto& b : bad) {
        add(QLatin1String(b.typed));
        EXPECT_EQ(shownMessages(), QStringList{QLatin1String(b.message)}) << b.typed;
    }
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(ListKnownDisplays(data.path("Regedit")).size(), 2);

    // The typed text is trimmed and upper-cased, stored with using=0 and selected, and the field
    // is cleared.
    add(" ld010-0009 ");
    EXPECT_EQ(shownMessages(), QStringList());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(child<QComboBox>("cbb1")->currentText(), "LD010-0009");
    EXPECT_EQ(IniDocument::load(data.path("Regedit/LD010-0009.ini")).readString("system", "using"),
              "0");
    EXPECT_TRUE(child<QLineEdit>("edtSerial")->text().isEmpty());

    child<QComboBox>("cbb1")->setCurrentText("LD010-0006");
    // A refused confirmation keeps the file. Both attempts are still asked, so two questions are
    // recorded, each naming the serial.
    yes = false;
    click("btnRemove");
    EXPECT_TRUE(QFile::exists(data.path("Regedit/LD010-0006.ini")));
    yes = true;
    click("btnRemove");
    EXPECT_FALSE(QFile::exists(data.path("Regedit/LD010-0006.ini")));
    EXPECT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions.last().contains("LD010-0006"));
    EXPECT_EQ(child<QComboBox>("cbb1")->findText("LD010-0006"), -1);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(PortWindowTest, OkStoresAndSendsTheOutlineToTheChosenDisplay) {
    show();
    // Item 0 of rg1 stores Outline 0. Item 4 of rdcom stores port 5 and also updates the link's
    // selection.
    choose("rg1", 0);
    choose("rdcom", 4);
    child<QComboBox>("cbb1")->setCurrentText("LD010-0006");
    click("Button1");
    EXPECT_FALSE(window->isVisible());
    const IniDocument s = settings();
    EXPECT_EQ(s.readInteger("system", "Outline", -1), 0);
    EXPECT_EQ(s.readInteger("system", "commport", -1), 5);
    EXPECT_EQ(s.readString("system", "HardSN"), "LD010-0006");
    EXPECT_EQ(link->selection().portNumber, 5);
    const auto frames = sim.frames();
    ASSERT_EQ(frames.size(), 1);
    // Exactly one frame is sent, the outline frame for the chosen display, and the simulator
    // answered it.
    EXPECT_EQ(frames[0]["frame"].toString(), wireHex(OutlineFrame("LD010-0006", 0)));
    EXPECT_EQ(frames[0]["verdict"].toString(), "answered AA");
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->findChild<QLabel*>("Label1")->text(), Messages::text("SendingOk"));
    EXPECT_TRUE(status->sendFinished());
}

TEST_F(PortWindowTest, CalibrationAndStyleGoToTheChosenDisplay) {
    show();
    // -10 is sent as the byte 0xF6 (256 - 10 = 246), which is why the frame ends in F6 F6.
    child<QSpinBox>("SpinEdit1")->setValue(-10);
    click("Button2");
    EXPECT_TRUE(window->isVisible()); // "℃" keeps the window open
    click("rzbtbtn1");
    choose("rgStyle", 1);
    click("btn1");
    const auto frames = sim.frames();
    ASSERT_EQ(frames.size(), 2);
    EXPECT_TRUE(frames[0]["frame"].toString().endsWith("E1 F6 F6"));
    // The frames go to LD010-0007, the display stored in the settings and shown as current.
    EXPECT_TRUE(frames[0]["frame"].toString().contains(wireHex("LD010-0007")));
    EXPECT_TRUE(frames[1]["frame"].toString().endsWith("A3 02 02"));
    EXPECT_EQ(frames[1]["verdict"].toString(), "answered 02");
    const IniDocument s = settings();
    // Both the calibration and the chosen style are stored in the settings as well as sent.
    EXPECT_EQ(s.readInteger("system", "regulateTem", 0), -10);
    EXPECT_EQ(s.readInteger("system", "HardStyle", 0), 1);
}

TEST_F(PortWindowTest, ManualModeTakesAnySerialDevice) {
    link->selection().manualMode = false;
    show();
    auto* devices = child<QComboBox>("cbbDevice");
    // In automatic mode the device list is disabled.
    EXPECT_FALSE(devices->isEnabled());
    // Each setting says what it means.
    EXPECT_FALSE(child<QWidget>("CheckBox1")->toolTip().isEmpty());
    EXPECT_FALSE(child<QWidget>("rg1")->toolTip().isEmpty());
    EXPECT_FALSE(child<QWidget>("rdcom")->toolTip().isEmpty());
    click("CheckBox1");
    EXPECT_TRUE(link->selection().manualMode);
    // Ticking the box changes the live selection and stores commmanual at once, without OK.
    EXPECT_EQ(settings().readInteger("system", "commmanual", 0), 1); // kept for the next start
    ASSERT_TRUE(devices->isEnabled());
    ASSERT_EQ(devices->count(), 2);
    // An entry shows its path, two spaces and its description. An entry without a description
    // shows its path alone.
    EXPECT_EQ(devices->itemText(0), "/dev/ttyUSB0  FT232R USB UART");
    // Choosing from the list puts the device itself in the field.
    emit devices->activated(1);
    // Activating an entry replaces the edit text with the bare path, dropping the description. The
    // path is applied to the selection and stored.
    EXPECT_EQ(devices->currentText(), "/dev/ttyACM0");
    EXPECT_EQ(link->selection().manualDevice, "/dev/ttyACM0");
    EXPECT_EQ(settings().readString("system", "commdevice"), "/dev/ttyACM0");
    // Or a typed path.
    devices->setEditText("/dev/serial/by-id/cross");
    // A typed path takes effect only when editing finishes.
    emit devices->lineEdit()->editingFinished();
    EXPECT_EQ(link->selection().manualDevice, "/dev/serial/by-id/cross");
    click("CheckBox1");
    EXPECT_FALSE(link->selection().manualMode);
    EXPECT_EQ(settings().readInteger("system", "commmanual", 1), 0);
}

// The manual setting and its device outlive the run: the next start's
// selection has them.
TEST(PortSelectionStored, TheManualSettingIsKeptAcrossStarts) {
    crosstest::TempDataFolder data;
    data.write("tiaoping.ini", "[system]\ncommmanual=1\ncommdevice=/dev/serial/by-id/cross\n");
    // fromSettings reads commmanual and commdevice. Without commmanual, manual mode is off even
    // though a device path is stored.
    const PortSelection sel = PortSelection::fromSettings();
    EXPECT_TRUE(sel.manualMode);
    EXPECT_EQ(sel.deviceName(), "/dev/serial/by-id/cross");
    data.write("tiaoping.ini", "[system]\ncommdevice=/dev/serial/by-id/cross\n");
    EXPECT_FALSE(PortSelection::fromSettings().manualMode); // unticked until the user ticks it
}

// An adapter this user may not open is listed, marked so, and for the
// transmitter the window says what to do, in the interface's language.
TEST_F(PortWindowTest, AnAdapterThatCannotBeOpenedIsMarkedWithWhatToDo) {
    const DeviceDiagnosis locked{DeviceProblem::NoPermission, "/dev/ttyUSB1", "dialout",
                                 AccessRemedy::JoinGroup};
    // The sixth field carries the diagnosis, which makes the list mark the entry.
    window->setDeviceLister([&] {
        return QList<SerialDeviceEntry>{
            {"/dev/ttyUSB1", "ttyUSB1", 0x0403, "ftdi_sio", "FT232R USB UART", locked},
            {"/dev/ttyACM0", "ttyACM0", -1, "cdc_acm", ""}};
    });
    link->selection().manualMode = false; // seen in automatic mode too
    show();
    auto* devices = child<QComboBox>("cbbDevice");
    ASSERT_EQ(devices->count(), 2);
    // The mark is the French text of the loaded interface language. The entry with no diagnosis
    // stays unmarked.
    EXPECT_EQ(devices->itemText(0), "/dev/ttyUSB1  FT232R USB UART  (accès refusé)");
    EXPECT_EQ(devices->itemText(1), "/dev/ttyACM0");
    auto* advice = child<QLabel>("lblNoAccess");
    EXPECT_TRUE(advice->isVisible());
    EXPECT_TRUE(advice->text().startsWith("Le port de l'émetteur /dev/ttyUSB1 est présent"))
        << advice->text().toStdString();
    EXPECT_TRUE(advice->text().contains("sudo usermod -aG dialout $USER"));
    // The advice label and the entry's tooltip carry the same text.
    EXPECT_EQ(devices->itemData(0, Qt::ToolTipRole).toString(), advice->text());
    window->close();

    // Once it can be opened, nothing is marked.
    window->setDeviceLister([] {
        return QList<SerialDeviceEntry>{
            {"/dev/ttyUSB1", "ttyUSB1", 0x0403, "ftdi_sio", "FT232R USB UART"}};
    });
    show();
    EXPECT_EQ(devices->itemText(0), "/dev/ttyUSB1  FT232R USB UART");
    EXPECT_FALSE(advice->isVisible());
}

TEST(SettingsWindowsLook, DemosShowEveryTextInFull) {
    crosstest::TempDataFolder data;
    // Runs the demos of the setform and languageForm windows against a fresh data folder.
    crosstest::expectDemosLookRight({{"setform", DemoSetform}, {"languageForm", DemoLanguageForm}});
}

} // namespace

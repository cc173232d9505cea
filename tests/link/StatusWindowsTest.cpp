// The status window and the driver-problem window, driven by real exchanges
// on a scripted line.
#include "ScriptedLine.h"

#include "link/CommandCatalogue.h"
#include "link/DeviceAccess.h"
#include "link/FrameCodec.h"
#include "link/SignLink.h"
#include "link/ui/LinkDemos.h"
#include "link/ui/PortErrorWindow.h"
#include "link/ui/StatusWindow.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "support/TempDataFolder.h"
#include "support/WindowCheck.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace cross;
using linktest::kSerial;
using linktest::ScriptedLine;

namespace {

// A missing child is reported as a test failure that names it, and nullptr is returned.
template <typename T> T* child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

// Uses isVisibleTo, so it reports the panels that would show, in order pnl1 to pnl4.
QStringList visiblePanels(QWidget* window) {
    QStringList out;
    for (int i = 1; i <= 4; ++i)
        if (child<QWidget>(window, QStringLiteral("pnl%1").arg(i))->isVisibleTo(window))
            out << QStringLiteral("pnl%1").arg(i);
    return out;
}

class StatusWindowTest : public ::testing::Test {
  protected:
    // Both windows read the same settings file, which holds a contact address. Manual mode sends
    // every open to the scripted line.
    void SetUp() override {
        Messages::load("ENGLISH");
        data.write("s.ini",
                   "[Language]\nLanguage=ENGLISH\n[system]\nContactAddress=help@example.org\n");
        status = std::make_unique<StatusWindow>(data.path("s.ini"));
        portErr = std::make_unique<PortErrorWindow>(data.path("s.ini"));
        // Gives the status window the port-error window to hand an open failure over to.
        status->setPortErrorWindow(portErr.get());
        PortSelection sel;
        sel.manualMode = true;
        sel.manualDevice = QStringLiteral("/dev/scripted");
        link = std::make_unique<SignLink>(line, clock, sel, status.get());
    }
    QLabel* label1() { return child<QLabel>(status.get(), "Label1"); }
    QColor colour() { return label1()->palette().color(QPalette::WindowText); }
    QPushButton* button1() { return child<QPushButton>(status.get(), "Button1"); }
    // Since sent holds everything written since the open, a reply of this one byte follows each
    // write after which the stream ends with the transfer trailer.
    void answer(char byte) {
        line.onWrite = [byte](ScriptedLine& l, const QByteArray& sent) {
            if (sent.endsWith(kTransferTrailer))
                l.answerIn(3, QByteArray(1, byte));
        };
    }

    crosstest::TempDataFolder data;
    FakeClockWaiter clock;
    ScriptedLine line{clock};
    std::unique_ptr<StatusWindow> status;
    std::unique_ptr<PortErrorWindow> portErr;
    std::unique_ptr<SignLink> link;
};

TEST_F(StatusWindowTest, ButtonOnlyOnceTheSequenceAllowsClosing) {
    status->begin("patientez svp...");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(status.get()));
    EXPECT_TRUE(status->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(status->isModal());
    EXPECT_EQ(label1()->text(), "patientez svp...");
    EXPECT_EQ(colour(), QColor(0, 128, 0));
    EXPECT_FALSE(button1()->isEnabled());
    // Neither close() nor Escape may hide the window before the sequence is marked finished.
    EXPECT_FALSE(status->close()); // refused while the sequence runs
    QTest::keyClick(status.get(), Qt::Key_Escape);
    EXPECT_TRUE(status->isVisible());

    answer(char(kAckByte));
    // After an acknowledged exchange the window reports success at 100% and keeps the advice panel
    // hidden.
    ASSERT_TRUE(link->AckExchange(OutlineFrame(kSerial, 1)).ok());
    EXPECT_EQ(label1()->text(), Messages::text("SendingOk"));
    EXPECT_EQ(child<QProgressBar>(status.get(), "ProgressBar1")->value(), 100);
    EXPECT_FALSE(child<QWidget>(status.get(), "Panel1")->isVisible());

    status->setSendFinished(true);
    EXPECT_TRUE(button1()->isEnabled());
    // Clicking the enabled button hides the window and resets the finished flag.
    QTest::mouseClick(button1(), Qt::LeftButton);
    EXPECT_FALSE(status->isVisible());
    EXPECT_FALSE(status->sendFinished()); // cleared for the next sequence
}

TEST_F(StatusWindowTest, ASilentSignShowsTheErrorInRedWithTheAdvice) {
    status->begin(Messages::text("Sending"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(status.get()));
    // No reply is scripted, so the exchange fails for lack of an answer.
    EXPECT_FALSE(link->AckExchange(OutlineFrame(kSerial, 1)).ok());
    EXPECT_EQ(label1()->text(), Messages::text("AnswerError"));
    EXPECT_EQ(colour(), QColor(255, 0, 0));
    EXPECT_TRUE(child<QWidget>(status.get(), "Panel1")->isVisible());
    // English selects pnl2 only, and its text carries the contact from the settings.
    EXPECT_EQ(visiblePanels(status.get()), QStringList{"pnl2"});
    EXPECT_TRUE(child<QLabel>(status.get(), "lbl2")->text().contains("help@example.org"));
    // The hidden panels are filled too, each in its own language.
    EXPECT_TRUE(child<QLabel>(status.get(), "lbl1")->text().startsWith("Vérifiez"));

    // The panel follows the language the windows speak, not the settings';
    // without a contact the advice names nobody.
    data.write("s.ini", "[Language]\nLanguage=ENGLISH\n");
    // Only the language of the messages changes; the settings file now has no contact.
    Messages::load("ITALIANO");
    status->troubleshooting();
    EXPECT_EQ(visiblePanels(status.get()), QStringList{"pnl4"});
    EXPECT_EQ(child<QLabel>(status.get(), "lbl4")->text().count('\n'), 0);
    EXPECT_FALSE(child<QLabel>(status.get(), "lbl4")->text().contains("@"));

    // Another language without a panel of its own shows all four.
    Messages::load("Chinese");
    status->troubleshooting();
    EXPECT_EQ(visiblePanels(status.get()), QStringList({"pnl1", "pnl2", "pnl3", "pnl4"}));
    Messages::load("ENGLISH");
    // The next sequence starts without advice.
    status->begin(Messages::text("Sending"));
    EXPECT_FALSE(child<QWidget>(status.get(), "Panel1")->isVisible());
}

TEST_F(StatusWindowTest, APortThatCannotBeOpenedBringsTheDriverWindow) {
    // The open is refused, and the injected diagnosis reports a permission problem fixed by
    // joining the group.
    line.refuseOpen = true;
    portErr->setDiagnosis([](const QString& device) {
        return DeviceDiagnosis{DeviceProblem::NoPermission, device, QStringLiteral("dialout"),
                               AccessRemedy::JoinGroup};
    });
    QSignalSpy faq(portErr.get(), &PortErrorWindow::faqRequested);
    status->begin(Messages::text("Sending"));
    EXPECT_EQ(link->AckExchange(OutlineFrame(kSerial, 1)).error, LinkError::PortNotOpened);
    // An open failure hides the status window and shows the port-error window in its place.
    EXPECT_FALSE(status->isVisible());
    ASSERT_TRUE(portErr->isVisible());
    EXPECT_TRUE(portErr->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(visiblePanels(portErr.get()), QStringList{"pnl2"});
    auto* rights = child<QLabel>(portErr.get(), "lblRights2");
    EXPECT_TRUE(rights->isVisible());
    EXPECT_TRUE(rights->text().contains("\"dialout\""));
    EXPECT_TRUE(rights->text().contains("/dev/scripted"));
    EXPECT_TRUE(rights->text().contains("sudo usermod -aG dialout $USER"));
    // Each panel says it in its own language.
    EXPECT_TRUE(child<QLabel>(portErr.get(), "lblRights1")->text().contains("« dialout »"));
    EXPECT_TRUE(child<QLabel>(portErr.get(), "lblRights3")->text().contains("Voeg uw gebruiker"));
    // The driver is not in question.
    auto* driver2 = child<QLabel>(portErr.get(), "lbl2");
    auto* link2 = child<QLabel>(portErr.get(), "lblLink2");
    EXPECT_FALSE(driver2->isVisible());
    EXPECT_FALSE(link2->isVisible());

    // A device that is not there, no transmitter plugged in: the driver
    // message, and what to do.
    portErr->setDiagnosis([](const QString& device) { return DiagnoseDevice(device); });
    portErr->setTransmitters([] { return QStringList(); });
    const QString missing = data.path("no-such-device");
    portErr->showFor(missing, QString());
    EXPECT_EQ(portErr->trouble(), PortTrouble::NoDriver);
    const IniDocument english = translationFile("ENGLISH");
    EXPECT_EQ(rights->text(), messageIn(english, "PortNoDriver").arg(missing));
    EXPECT_TRUE(driver2->isVisible());
    // Its link word runs the FAQ command.
    EXPECT_TRUE(link2->text().contains(">here</a>"));
    // Emitting the signal stands in for clicking the link word.
    emit link2->linkActivated(QStringLiteral("faq"));
    EXPECT_EQ(faq.count(), 1);

    // The same with a transmitter plugged in elsewhere: a port that does not
    // exist, not a driver.
    portErr->setTransmitters([] { return QStringList{"/dev/ttyUSB1"}; });
    // With a transmitter at another path, the same missing device is a wrong port. The message
    // names both paths, and the driver label is hidden again.
    portErr->showFor(missing, QString());
    EXPECT_EQ(portErr->trouble(), PortTrouble::NoSuchPort);
    EXPECT_EQ(rights->text(), messageIn(english, "PortMissing").arg(missing, "/dev/ttyUSB1"));
    EXPECT_FALSE(driver2->isVisible());
}

TEST(LinkWindowsLook, DemosShowEveryTextInFull) {
    crosstest::TempDataFolder data;
    // Each demo window is checked for text that is cut off.
    crosstest::expectDemosLookRight({{"formerror", DemoFormerror}, {"frmPortErr", DemoPortErr}});
}

} // namespace

// The upgrade window driven offscreen against the simulated sign.
#include "upgrade/ui/UpgradeWindow.h"
#include "link/PauseSkippingWaiter.h"
#include "link/Port.h"
#include "link/SignLink.h"
#include "link/SignSimulator.h"
#include "link/Waiter.h"
#include "support/TempDataFolder.h"
#include "upgrade/UpgradeSession.h"

#include "support/TestPackages.h"

#include <QGroupBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace cross;
using upgradetest::Filler;
using upgradetest::Firmware;

namespace {

// Each test gets its own simulated sign, port, link and window. The window's message box, program
// exit and file dialog are replaced by callbacks so the test can record them and pick the package.
class UpgradeWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Two registered signs, one for each family in the package, become the rows of the
        // window's tree.
        data.write("Regedit/GB310-0001.ini", "[system]\nusing=1\n");
        data.write("Regedit/LD010-0006.ini", "[system]\nusing=1\n");
        QString error;
        // Without a running simulator every later exchange would fail, so setup stops here and
        // reports its error.
        ASSERT_TRUE(sim.start(&error)) << error.toStdString();
        PortSelection sel;
        // Manual mode points the link at the simulator's device instead of any detected port.
        sel.manualMode = true;
        sel.manualDevice = sim.devicePath();
        link = std::make_unique<SignLink>(port, waiter, sel);
        window = std::make_unique<UpgradeWindow>(*link);
        window->setMessageSink([this](const QString& m) { messages << m; });
        window->setApplicationEnd([this] { ++ends; });
        window->setPackageChooser([this] { return chosen; });
    }

    // Looks up a child widget by its object name and records a test failure when none exists.
    template <typename T> T* child(const char* name) {
        T* w = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Returns the serial, current-version and package-version columns of tree row i, or an empty
    // list when that row is missing.
    QStringList row(int i) {
        QTreeWidgetItem* item = child<QTreeWidget>("lv1")->topLevelItem(i);
        return item ? QStringList{item->text(0), item->text(1), item->text(2)} : QStringList{};
    }
    // Builds a zip package with LD0 and GB3 firmware headed by date 161008 and one GB1 animation,
    // then makes it the package chooser's next answer.
    void writePackage(const QString& name, bool willUpdate) {
        QList<upgradetest::ZipItem> items{
            {"bin/LD0.bin", Firmware(2041, QByteArray::fromHex("161008"), 5)},
            {"bin/GB3.bin", Firmware(1500, QByteArray::fromHex("161008"), 5)},
            {"AnimData/4/GB1/4.txtbin", Filler(2000)},
        };
        // Change.ini with WillUpdate=1 marks a package that needs the program closed to finish.
        if (willUpdate)
            items.append(upgradetest::ZipItem{"Change.ini", "[System]\nWillUpdate=1\n"});
        ASSERT_TRUE(upgradetest::WriteZip(data.path(name), items));
        chosen = data.path(name);
    }

    crosstest::TempDataFolder data;
    SignSimulator sim;
    Port port;
    EventLoopWaiter events;
    PauseSkippingWaiter waiter{events, 200};
    std::unique_ptr<SignLink> link;
    std::unique_ptr<UpgradeWindow> window;
    QStringList messages;
    QString chosen;
    int ends = 0;
};

TEST_F(UpgradeWindowTest, ThreeStepsUpgradeTwoDisplays) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->objectName(), "frmUpgrade");
    EXPECT_EQ(window->windowTitle(), "UpGrade");
    EXPECT_EQ(child<QGroupBox>("grp1")->title(), "Step1");
    EXPECT_EQ(child<QGroupBox>("grp2")->title(), "Step2");
    auto* btn1 = child<QPushButton>("btn1");
    auto* btn2 = child<QPushButton>("btn2");
    auto* btn3 = child<QPushButton>("btn3");
    auto* pb1 = child<QProgressBar>("pb1");
    EXPECT_EQ(btn1->text(), "CHECK MY CURRENT VERSION");
    EXPECT_FALSE(btn2->isEnabled());
    EXPECT_FALSE(btn3->isEnabled());
    // Before the check, rows show only serials, and only the first button is enabled.
    EXPECT_EQ(row(0), (QStringList{"GB310-0001", "", ""}));

    // The check reads each sign's version from the simulator, and its 161008 date maps to "6.0.10
    // 161008" through the label table.
    QTest::mouseClick(btn1, Qt::LeftButton);
    EXPECT_EQ(row(0), (QStringList{"GB310-0001", "6.0.10 161008", ""}));
    EXPECT_EQ(row(1), (QStringList{"LD010-0006", "6.0.10 161008", ""}));
    EXPECT_TRUE(btn2->isEnabled());
    EXPECT_FALSE(btn3->isEnabled());

    writePackage("Cross 7.cross", false);
    // Loading fills the third column from the firmware header, where 161008.5 also gives "6.0.10
    // 161008".
    QTest::mouseClick(btn2, Qt::LeftButton);
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), chosen);
    EXPECT_EQ(row(1), (QStringList{"LD010-0006", "6.0.10 161008", "6.0.10 161008"}));
    EXPECT_TRUE(btn3->isEnabled());

    // Nothing that starts an exchange can be pressed while the transfer runs.
    int checks = 0;
    // The handler runs on every progress step, so the buttons are checked throughout the transfer,
    // not only at the end.
    QObject::connect(pb1, &QProgressBar::valueChanged, [&] {
        ++checks;
        EXPECT_FALSE(btn1->isEnabled() || btn2->isEnabled() || btn3->isEnabled());
    });
    // Clearing drops frames from the check and load steps, so only transfer frames are counted.
    sim.clearFrames();
    QTest::mouseClick(btn3, Qt::LeftButton);
    // More than three progress steps prove the checks actually ran during the transfer.
    EXPECT_GT(checks, 3);
    EXPECT_EQ(messages, QStringList{upgrademsg::kComplete});
    EXPECT_EQ(pb1->value(), 100);
    // All three buttons come back once the transfer ends.
    EXPECT_TRUE(btn1->isEnabled() && btn2->isEnabled() && btn3->isEnabled());
    int blocks = 0;
    for (const QJsonObject& f : sim.frames())
        blocks += f["command"].toString() == "E2" || f["command"].toString() == "E7";
    // The counts match the block sizes: a 1500-byte GB3 firmware makes 2 blocks, 2041 bytes of LD0
    // make 3, and the 2000-byte animation makes 2.
    EXPECT_EQ(blocks, 2 + 3 + 2); // GB3 firmware, LD0 firmware, GB1 animation
    // Without WillUpdate the program is not asked to end.
    EXPECT_EQ(ends, 0);

    // A screenshot is saved only when the variable names a folder.
    if (qEnvironmentVariableIsSet("CROSSDESK_SCREENSHOTS"))
        window->grab().save(qEnvironmentVariable("CROSSDESK_SCREENSHOTS") + "/frmUpgrade.png");
}

TEST_F(UpgradeWindowTest, ADamagedPackageLeavesLoadDisabled) {
    window->show();
    QTest::mouseClick(child<QPushButton>("btn1"), Qt::LeftButton);
    // The only entry climbs out of the extraction folder, which the window reports as a damaged
    // package.
    ASSERT_TRUE(upgradetest::WriteZip(data.path("bad.cross"), {{"..\\evil.bin", "x"}}));
    chosen = data.path("bad.cross");
    QTest::mouseClick(child<QPushButton>("btn2"), Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("damaged package")) << messages[0].toStdString();
    // The rejected path is not kept, so the transfer button stays disabled.
    EXPECT_TRUE(child<QLineEdit>("Edit1")->text().isEmpty());
    EXPECT_FALSE(child<QPushButton>("btn3")->isEnabled());

    chosen.clear(); // the user cancels the file dialog: nothing happens
    QTest::mouseClick(child<QPushButton>("btn2"), Qt::LeftButton);
    // An empty choice from the chooser raises no second message.
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(UpgradeWindowTest, APackageThatClosesTheProgramLeavesTheHandOver) {
    window->show();
    QTest::mouseClick(child<QPushButton>("btn1"), Qt::LeftButton);
    writePackage("Cross 8.cross", true);
    QTest::mouseClick(child<QPushButton>("btn2"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("btn3"), Qt::LeftButton);
    // A WillUpdate package ends the run instead of transferring: one message and one call to the
    // end callback.
    EXPECT_EQ(messages, QStringList{upgrademsg::kCloseToContinue});
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(window->session().handOver().UpGradeRestar);
    // Param is the package file name without its .cross extension.
    EXPECT_EQ(window->session().handOver().Param, "Cross 8");

    // Showing the window again clears it.
    window->hide();
    window->show();
    EXPECT_FALSE(window->session().handOver().UpGradeRestar);
    EXPECT_TRUE(child<QLineEdit>("Edit1")->text().isEmpty());
}

} // namespace

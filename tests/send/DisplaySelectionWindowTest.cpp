// The display selection window as a view over its model: the boxes, the
// synchronisation question and the master follow every click.
#include "send/ui/DisplaySelectionWindow.h"
#include "send/DisplaySelection.h"
#include "send/ui/SendDemos.h"
#include "support/WindowCheck.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace cross;

namespace {

// Three displays, none marked as in use, so the window opens with no box ticked.
class RegeditShowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QList<KnownDisplay> displays;
        for (const char* s : {"GB012-0001", "LD010-0003", "LD010-0004"})
            displays.append({QLatin1String(s), QString(), true, false});
        selection.Load(displays);
        // Messages are collected here instead of being shown, so the test can count them.
        window.setMessageSink([this](const QString& m) { messages << m; });
        window.show();
        // Waits until the window is exposed, so the mouse clicks below reach it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QListWidget* list() { return window.findChild<QListWidget*>("CheckListBox1"); }
    // A click on a row's box.
    void tick(int row) {
        // Changes the box's check state directly; the window is expected to react as it would to a
        // user click.
        QListWidgetItem* item = list()->item(row);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    QStringList ticked() {
        QStringList out;
        for (int i = 0; i < list()->count(); ++i)
            if (list()->item(i)->checkState() == Qt::Checked)
                out << list()->item(i)->text();
        return out;
    }
    QGroupBox* rg1() { return window.findChild<QGroupBox*>("rg1"); }
    // Radio buttons go by child order. The test treats index 0 as "yes", since clicking it sets
    // syncAnswer, and index 1 as "no".
    QRadioButton* answer(int index) { return rg1()->findChildren<QRadioButton*>()[index]; }

    DisplaySelection selection;
    // Holds a reference to `selection`, so it must be declared after it and be built after it.
    TFRegeditShow window{selection};
    QStringList messages;
};

TEST_F(RegeditShowTest, BoxesQuestionAndMasterFollowTheClicks) {
    EXPECT_TRUE(ticked().isEmpty());
    QTest::mouseClick(window.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    EXPECT_EQ(messages.size(), 1); // nothing ticked: "OK" explains and stays
    EXPECT_TRUE(window.isVisible());

    tick(1);
    EXPECT_EQ(ticked(), QStringList{"LD010-0003"});
    EXPECT_FALSE(rg1()->isEnabled());
    tick(2);
    // Two displays of one model enable the synchronisation question, with "no" chosen at first.
    EXPECT_TRUE(rg1()->isEnabled());
    EXPECT_TRUE(answer(1)->isChecked());
    EXPECT_EQ(window.findChild<QLineEdit*>("edt1")->text(), "LD010-0003 IS THE MASTER CROSS");
    answer(0)->click();
    EXPECT_TRUE(selection.syncAnswer());

    // Another family: only its displays, and the answer is "no" again.
    tick(0);
    // Ticking a display of another family unticks the LD displays.
    EXPECT_EQ(ticked(), QStringList{"GB012-0001"});
    EXPECT_FALSE(rg1()->isEnabled());
    EXPECT_TRUE(answer(1)->isChecked());
    EXPECT_FALSE(selection.syncAnswer());
    // Unticking the last one ticks the first display.
    tick(0);
    EXPECT_EQ(ticked(), QStringList{"GB012-0001"});

    QTest::mouseClick(window.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    // With a display ticked, "OK" closes the window with Accepted and shows no message.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST(RegeditShowLook, DemoLooksRight) {
    crosstest::expectDemosLookRight({{"FRegeditShow", DemoRegeditShow}});
}

} // namespace

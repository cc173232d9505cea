// The display selection's rules: one family per send, never none ticked,
// synchronising only displays of one model, at most a send list's worth.
#include "send/DisplaySelection.h"
#include "link/SendDatabase.h"
#include "settings/Localization.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace cross;

namespace {

QList<KnownDisplay> displays(const QStringList& serials, const QStringList& using_ = {}) {
    QList<KnownDisplay> out;
    for (const QString& s : serials)
        out.append({s, QString(), !s.contains(' '), using_.contains(s)});
    return out;
}

TEST(DisplaySelection, OneFamilyIsTickedAtATime) {
    DisplaySelection sel;
    // GB0 is family GB; LD0 and HD1 are both HD.
    sel.Load(displays({"GB012-0001", "HD112-0002", "LD010-0003", "LD010-0004"},
                      {"LD010-0003", "GB012-0001"}));
    EXPECT_EQ(sel.ticked(), QStringList{"GB012-0001"}); // the first ticked family wins
    sel.Click(2);
    EXPECT_EQ(sel.ticked(), (QStringList{"HD112-0002", "LD010-0003", "LD010-0004"}));
    sel.Click(1);
    EXPECT_EQ(sel.ticked(), (QStringList{"LD010-0003", "LD010-0004"}));
    sel.Click(2);
    sel.Click(3);
    EXPECT_EQ(sel.ticked(), QStringList{"GB012-0001"}); // none left: the first is ticked
}

TEST(DisplaySelection, SynchronisingNeedsTwoDisplaysOfOneModel) {
    DisplaySelection sel;
    sel.Load(displays({"HD112-0002", "LD010-0003", "LD010-0004", "bad one"}));
    sel.Click(3);
    EXPECT_TRUE(sel.ticked().isEmpty()); // a malformed name is never ticked
    sel.Click(1);
    sel.setSyncAnswer(true);
    EXPECT_FALSE(sel.syncPossible());
    EXPECT_FALSE(sel.syncAnswer());
    sel.Click(2);
    EXPECT_TRUE(sel.syncPossible());
    sel.setSyncAnswer(true);
    EXPECT_TRUE(sel.syncAnswer());
    EXPECT_EQ(sel.masterText("(maître)"), "LD010-0003 (maître)");
    sel.Click(0); // another model of the same family: ticked, no synchronising
    EXPECT_FALSE(sel.syncAnswer());
    EXPECT_FALSE(sel.syncPossible());
    EXPECT_EQ(sel.master(), "HD112-0002");
}

TEST(DisplaySelection, RefusesNoneAndMoreThanASendListHolds) {
    crosstest::TempDataFolder dir;
    Messages::load("ENGLISH");
    DisplaySelection sel;
    sel.Load(displays({"LD010-0003"}));
    EXPECT_FALSE(sel.refusal().isEmpty());
    QStringList many;
    for (int i = 0; i < kMaxSendDisplays + 1; ++i)
        many << QStringLiteral("LD010-%1").arg(i, 4, 10, QLatin1Char('0'));
    sel.Load(displays(many, many));
    EXPECT_EQ(sel.ticked().size(), kMaxSendDisplays + 1);
    EXPECT_TRUE(sel.refusal().contains("62")) << sel.refusal().toStdString();
    sel.Click(0);
    EXPECT_TRUE(sel.refusal().isEmpty());
}

} // namespace

// The full send through the real port to a simulated sign on a
// pseudo-terminal: order of steps, item records, long texts, HD parts, a
// silent display, a bitmap that cannot be read.
#include "SendFixture.h"
#include "link/CommandCatalogue.h"
#include "send/ProgramUpload.h"

#include <QDateTime>
#include <QFile>

using namespace cross;
using crosstest::TestProgram;

namespace {

class FullSendTest : public crosstest::SendFixture {
  protected:
    PlanSendResult fullSend(TestProgram& p, const QStringList& serials,
                            const RecordContext& context = frenchHd()) {
        send = sendList(serials);
        return TransmitPlan(*link, planFor(p.model, send, context),
                            [] { return QDateTime(QDate(2021, 1, 3), QTime(9, 5, 7)); });
    }

    static QStringList failedSteps(const PlanSendResult& r) {
        QStringList failed;
        for (const SendStep& s : r.steps)
            if (!s.result.ok())
                failed << s.serial + " " + s.what;
        return failed;
    }

    SendDatabase send;
};

// Three items to one display: records 1, 2, 3 after the clock, brightness
// and schedule, the date record byte for byte, then "Startdisplay".
TEST_F(FullSendTest, ThreeItemProgramGoesOutInOrder) {
    startSign();
    TestProgram p;
    p.addAnimation(5);
    const int date = p.add(DateType);
    p.item(date).showlab = 0x21;
    p.add(TimeType);
    const PlanSendResult r = fullSend(p, {"LD010-0006"});
    EXPECT_TRUE(failedSteps(r).isEmpty()) << failedSteps(r).join(", ").toStdString();
    EXPECT_EQ(frameNames(), (QStringList{"LD010-0006 sync", "LD010-0006 clock",
                                         "LD010-0006 brightness", "LD010-0006 opening hours",
                                         "LD010-0006 switch-off time", "LD010-0006 switch-on time",
                                         "LD010-0006 record 1 05 01", "LD010-0006 record 2 F2 01",
                                         "LD010-0006 record 3 F3 01", "Startdisplay"}));
    const QList<QJsonObject> log = frames();
    EXPECT_EQ(log[0]["fields"].toObject()["master"].toString(), "00000-0000");
    EXPECT_EQ(log[7]["frame"].toString(),
              "FF 00 4C 44 30 31 30 2D 30 30 30 36 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
              "00 01 00 00 00 00 00 03 00 03 05 21 F2 01 F2 F2 FF 27");
    EXPECT_EQ(log[7]["verdict"].toString(), "answered F2");
    EXPECT_EQ(observer.texts.last(), "SendingOk");
}

// The duty program: numbers from 100, the duty periods alone as schedule.
TEST_F(FullSendTest, DutyProgramStartsAtOneHundred) {
    startSign();
    TestProgram p(ProgramKind::Duty);
    p.add(TemperatureType);
    p.add(DateType);
    fullSend(p, {"LD010-0006"});
    EXPECT_EQ(frameNames(),
              (QStringList{"LD010-0006 sync", "LD010-0006 clock", "LD010-0006 brightness",
                           "LD010-0006 duty periods", "LD010-0006 record 100 F4 01",
                           "LD010-0006 record 101 F2 01", "Startdisplay"}));
}

// A text of 10 screens to a 16-row display and an HD display: 8 parts 0xF6
// under one number, 2 parts 0xF7 under the next, and the next item after
// them; the HD display gets 216-byte parts of its own bitmap.
TEST_F(FullSendTest, LongTextGoesAsTwoGroupsOfPartsInTheDisplaysSize) {
    startSign();
    TestProgram p;
    const int text = p.addText(10);
    p.item(text).inmodeint = 3;
    p.add(TimeType);
    const PlanSendResult r = fullSend(p, {"LD010-0006", "HD112-3456"});
    EXPECT_TRUE(failedSteps(r).isEmpty()) << failedSteps(r).join(", ").toStdString();
    QStringList expected;
    for (const QString serial : {"LD010-0006", "HD112-3456"}) {
        for (int i = 0; i < 10; ++i)
            expected << QStringLiteral("%1 record %2 %3 A%4")
                            .arg(serial)
                            .arg(i < 8 ? 1 : 2)
                            .arg(i < 8 ? "F6" : "F7")
                            .arg(i);
        expected << serial + " record 3 F3 01";
    }
    QStringList records = frameNames().filter(" record ");
    EXPECT_EQ(records, expected);
    for (const QJsonObject& f : frames()) {
        if (f["kind"] != "record" || f["fields"].toObject()["type"] == "F3")
            continue;
        const QJsonObject fields = f["fields"].toObject();
        EXPECT_EQ(fields["dataLength"].toInt(), f["serial"] == "HD112-3456" ? 216 : 96);
        EXPECT_EQ(fields["entry"].toInt(), 0xFF);
        EXPECT_EQ(fields["exit"].toInt(), 0xFF);
    }
    EXPECT_EQ(p.item(text).outmodeint, 3); // the exit effect follows the entry effect
    for (int percent : observer.percents)
        EXPECT_LE(percent, 100);
}

// A display that never answers costs its time-outs; the next one gets
// everything all the same.
TEST_F(FullSendTest, SilentDisplayIsFollowedByOneThatAnswers) {
    SimulatorOptions o;
    o.absent = {"LD010-0007"};
    startSign(o, 25);
    TestProgram p;
    p.add(DateType);
    p.add(TimeType);
    const PlanSendResult r = fullSend(p, {"LD010-0007", "LD010-0006"});
    EXPECT_EQ(failedSteps(r),
              (QStringList{"LD010-0007 sync", "LD010-0007 clock", "LD010-0007 brightness",
                           "LD010-0007 opening hours", "LD010-0007 switch-off time",
                           "LD010-0007 switch-on time", "LD010-0007 program"}));
    EXPECT_EQ(frameNames().filter("LD010-0006"),
              (QStringList{"LD010-0006 sync", "LD010-0006 clock", "LD010-0006 brightness",
                           "LD010-0006 opening hours", "LD010-0006 switch-off time",
                           "LD010-0006 switch-on time", "LD010-0006 record 1 F2 01",
                           "LD010-0006 record 2 F3 01"}));
    // Each checked record was tried 5 times; the program stopped at its first.
    EXPECT_EQ(frameNames().filter("LD010-0007 record").size(), 5);
    EXPECT_EQ(frameNames().last(), "Startdisplay");
}

// An item whose bitmap cannot be read ends the whole send: the transfer is
// closed, no later display, no "Startdisplay".
TEST_F(FullSendTest, UnreadableBitmapEndsTheWholeSend) {
    startSign();
    TestProgram p;
    p.add(DateType);
    const int text = p.addText(1);
    p.add(TimeType);
    ASSERT_TRUE(QFile::remove(p.item(text).dirstr.chopped(4) + "_LD0.bmp"));
    const PlanSendResult r = fullSend(p, {"LD010-0006", "LD010-0007"});
    EXPECT_TRUE(r.stopError.contains("item 2")) << r.stopError.toStdString();
    EXPECT_TRUE(r.stopError.contains("_LD0.bmp")) << r.stopError.toStdString();
    EXPECT_EQ(failedSteps(r), QStringList{"LD010-0006 program"});
    const QStringList names = frameNames();
    EXPECT_EQ(names.filter(" record ").size(), 1);
    EXPECT_TRUE(names.filter("LD010-0007").size() == 1); // its sync only
    EXPECT_FALSE(names.contains("Startdisplay"));
    EXPECT_FALSE(serial.isOpen());
    EXPECT_FALSE(SignLink::exchangeRunning());
}

// Nothing to upload: the schedule and brightness still go, no transfer.
TEST_F(FullSendTest, EmptyProgramSendsTheSettingsOnly) {
    startSign();
    TestProgram p;
    const PlanSendResult r = fullSend(p, {"LD010-0006"});
    EXPECT_TRUE(r.emptyProgram);
    EXPECT_TRUE(failedSteps(r).isEmpty());
    EXPECT_EQ(frameNames().size(), 7); // sync, clock, brightness, 3 schedules, Startdisplay
    EXPECT_TRUE(frameNames().filter(" record ").isEmpty());
}

} // namespace

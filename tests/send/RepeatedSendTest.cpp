// What repeats or shows a send repeats the value the user confirmed: a
// resend to the displays that missed it, a restore sent again, a dry run
// of either, after the settings, the known displays' bitmaps and other
// programs changed. `crossctl` processes against `crossctl simulate`.
#include "support/SimulatorProcess.h"
#include "support/TempDataFolder.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

using crosstest::runCrossctl;

namespace {

const QString kClockAt = QStringLiteral("2021-01-03T09:05:07");

class RepeatedSendTest : public ::testing::Test {
  protected:
    crosstest::RunResult run(const QStringList& args) {
        return runCrossctl(QStringList{"--data-dir", data.path()} + args);
    }

    // A program file built from its JSON description; `options` for the
    // build (--duty, --family).
    QString program(const QString& name, const QByteArray& json, const QStringList& options = {}) {
        data.write(name + ".json", json);
        const auto r = run(
            QStringList{"program", "build", data.path(name + ".json"), data.path(name + ".db")} +
            options);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return data.path(name + ".db");
    }

    // Starts `args` and, once its progress line reaches `step`, sends it
    // `signal`; returns its exit code and output.
    crosstest::RunResult interruptAt(const QStringList& args, const QByteArray& step, int signal) {
        QProcess p;
        p.start(QStringLiteral(CROSSCTL_PATH), QStringList{"--data-dir", data.path()} + args);
        EXPECT_TRUE(p.waitForStarted(5000));
        QByteArray progress;
        QElapsedTimer clock;
        clock.start();
        while (!progress.contains(step) && clock.elapsed() < 30000) {
            p.waitForReadyRead(20);
            progress += p.readAllStandardError();
        }
        EXPECT_TRUE(progress.contains(step)) << progress.toStdString();
        ::kill(pid_t(p.processId()), signal);
        EXPECT_TRUE(p.waitForFinished(15000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(progress)};
    }

    // The lines a dry run prints from its first step on: headers and bytes.
    static QStringList sentLines(const QString& out) {
        QStringList lines = out.split('\n', Qt::SkipEmptyParts);
        while (!lines.isEmpty() && !lines.first().contains(" sync"))
            lines.removeFirst();
        return lines;
    }

    // The steps a dry run makes ("LD010-0007 sync", ...).
    static QStringList steps(const QString& out) {
        QStringList headers;
        for (const QString& l : sentLines(out))
            if (!l.startsWith("  "))
                headers << l;
        return headers;
    }

    // The bytes a dry run puts on the line for `header`'s step.
    static QString bytesOf(const QString& out, const QString& header) {
        const QStringList lines = sentLines(out);
        const qsizetype at = lines.indexOf(header);
        QStringList bytes;
        for (qsizetype i = at + 1; at >= 0 && i < lines.size() && lines[i].startsWith("  "); ++i)
            bytes << lines[i].trimmed();
        return bytes.join(" | ");
    }

    QJsonArray displaysOf(int entry) {
        const auto shown = run({"history", "show", QString::number(entry), "--json"});
        EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
        return QJsonDocument::fromJson(shown.out.toUtf8()).object()["displays"].toArray();
    }

    crosstest::TempDataFolder data;
};

// A duty send to two synchronised displays, the second switched off: its
// resend carries the duty program, the brightness and special days it was
// sent with, and the synchronisation to the first display, whatever the
// settings say by then.
TEST_F(RepeatedSendTest, AResendToTheMissedDisplayRepeatsItsValueAndItsMaster) {
    data.write("tiaoping.ini", "[Language]\nLanguage=ENGLISH\n[bright]\nSbrightauto=2\nSbright=3\n"
                               "[time]\nSpecialTimeYear1=24-12-2098\nSpecialTimeYear2=26-12-2098\n"
                               "SpecialTime1=18\nSpecialTime3=8\nSpecialTimeCheck3=1\n");
    const QString duty =
        program("duty", R"({"items": [{"type": "time"}, {"type": "date"}]})", {"--duty"});
    crosstest::SimulatorProcess sim;
    const QString device = sim.start(data.path(), {"--absent", "LD010-0007"});
    ASSERT_FALSE(device.isEmpty());
    const QStringList send{"send",     duty,         "--duty",   "--serial", "LD010-0006",
                           "--serial", "LD010-0007", "--sync",   "--port",   device,
                           "--at",     kClockAt,     "--dry-run"};
    const auto original = run(send);
    ASSERT_EQ(original.exitCode, 0) << original.err.toStdString();
    const auto first = interruptAt(send.mid(0, send.size() - 1), "LD010-0007 clock", SIGINT);
    EXPECT_EQ(first.exitCode, 130) << first.out.toStdString();
    // The settings change before the resend.
    data.write("tiaoping.ini", "[Language]\nLanguage=ENGLISH\n[bright]\nSbrightauto=1\nSbright=1\n"
                               "[time]\nSpecialTimeYear1=02-03-2097\n");

    const auto resent = run({"history", "resend", "1", "--failed", "--dry-run", "--at", kClockAt});
    ASSERT_EQ(resent.exitCode, 0) << resent.err.toStdString() << resent.out.toStdString();
    const QStringList missed{"LD010-0007 sync", "LD010-0007 clock", "LD010-0007 brightness",
                             "LD010-0007 duty periods", "LD010-0007 program"};
    for (const QString& step : missed) {
        EXPECT_TRUE(steps(resent.out).contains(step)) << resent.out.toStdString();
        EXPECT_EQ(bytesOf(resent.out, step), bytesOf(original.out, step)) << step.toStdString();
    }
    // The master's serial, not "00000-0000".
    EXPECT_TRUE(bytesOf(resent.out, "LD010-0007 sync").contains("A0 4C 44 30 31 30 2D 30 30 30 36"))
        << bytesOf(resent.out, "LD010-0007 sync").toStdString();
}

// A send that stops at an item the displays cannot show (an animation their
// catalog lacks): the display it never reached did not receive everything,
// and says why in words that fit.
TEST_F(RepeatedSendTest, ADisplayASendNeverReachedIsMissedAsNotSent) {
    ASSERT_EQ(run({"settings", "set", "Language", "Language", "ENGLISH"}).exitCode, 0);
    const QString file =
        program("wide", R"({"items": [{"type": "date"}, {"type": "animation", "number": 25}]})",
                {"--family", "HD"});
    crosstest::SimulatorProcess sim;
    const QString device = sim.start(data.path(), {});
    ASSERT_FALSE(device.isEmpty());
    // GB displays offer 17 animations.
    const auto r = run({"send", file, "--serial", "GB010-0001", "--serial", "GB010-0002", "--port",
                        device, "--at", kClockAt});
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("GB010-0002: did not receive clock")) << r.out.toStdString();
    const QJsonArray displays = displaysOf(1);
    ASSERT_EQ(displays.size(), 2);
    EXPECT_FALSE(displays[0].toObject()["received"].toBool());
    EXPECT_TRUE(displays[0].toObject()["why"].toString().contains("animation 25"));
    EXPECT_FALSE(displays[1].toObject()["received"].toBool());
    EXPECT_TRUE(displays[1].toObject()["why"].toString().startsWith("not sent: the send stopped"))
        << displays[1].toObject()["why"].toString().toStdString();
    for (const QJsonValue& d : displays)
        EXPECT_FALSE(d.toObject()["why"].toString().contains("file", Qt::CaseInsensitive));
}

// A send whose program was killed stays unfinished, and every display it
// did not confirm can be sent to again.
TEST_F(RepeatedSendTest, AKilledSendCanBeSentAgainToEveryDisplay) {
    data.write("tiaoping.ini", "[Language]\nLanguage=ENGLISH\n");
    const QString file =
        program("p", R"({"items": [{"type": "time"}, {"type": "date"}, {"type": "text",
                        "text": "Pharmacie de garde ouverte"}]})");
    crosstest::SimulatorProcess sim;
    const QString device = sim.start(data.path(), {"--line-rate"});
    ASSERT_FALSE(device.isEmpty());
    const auto killed = interruptAt(
        {"send", file, "--serial", "LD010-0006", "--serial", "LD010-0007", "--port", device},
        "LD010-0006 program", SIGKILL);
    EXPECT_EQ(killed.exitCode, -1);
    EXPECT_TRUE(run({"history", "list"}).out.contains("unfinished"));

    const auto resent = run({"history", "resend", "1", "--failed", "--dry-run", "--at", kClockAt});
    ASSERT_EQ(resent.exitCode, 0) << resent.err.toStdString();
    EXPECT_EQ(steps(resent.out).filter(" program"),
              (QStringList{"LD010-0006 program", "LD010-0007 program"}))
        << resent.out.toStdString();
}

// Text bitmaps belong to their program: a later program's texts never reach
// an earlier entry's resend, and what a resend's dry run prints is what the
// first send put on the line.
TEST_F(RepeatedSendTest, AnEntryResentAfterOtherProgramsSendsItsOwnTexts) {
    const QString shortText =
        program("short", R"({"items": [{"type": "text", "text": "OUVERT"}]})");
    const QString longText = program(
        "long", R"({"items": [{"type": "text", "text": "Pharmacie de garde ouverte jour et nuit"},
                             {"type": "text", "text": "Bonjour et bienvenue"}]})");
    crosstest::SimulatorProcess sim;
    const QString device = sim.start(data.path(), {});
    ASSERT_FALSE(device.isEmpty());
    const QStringList to{"--serial", "LD010-0006", "--at", kClockAt};
    const auto original = run(QStringList{"send", shortText, "--dry-run"} + to);
    ASSERT_EQ(original.exitCode, 0);
    for (const QString& file : {shortText, longText}) {
        const auto sent = run(QStringList{"send", file, "--port", device} + to);
        ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    }
    const auto resent = run({"history", "resend", "1", "--dry-run", "--at", kClockAt});
    ASSERT_EQ(resent.exitCode, 0) << resent.err.toStdString();
    EXPECT_EQ(sentLines(resent.out), sentLines(original.out));
}

// A restore sent again sends the entry's own brightness, in a dry run too.
TEST_F(RepeatedSendTest, ARestoreSentAgainShowsTheEntrysBrightnessInADryRun) {
    data.write("tiaoping.ini", "[bright]\nbrightauto=2\nbright=3\n");
    const QString file = program("p", R"({"items": [{"type": "time"}]})");
    crosstest::SimulatorProcess sim;
    const QString device = sim.start(data.path(), {});
    ASSERT_FALSE(device.isEmpty());
    ASSERT_EQ(run({"send", file, "--serial", "LD010-0006", "--port", device}).exitCode, 0);
    data.write("tiaoping.ini", "[bright]\nbrightauto=2\nbright=1\n");

    const auto shown = run({"history", "restore", "1", "--send", "--dry-run", "--at", kClockAt});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_TRUE(bytesOf(shown.out, "LD010-0006 brightness").contains("DC 33 FF 27"))
        << shown.out.toStdString();
}

} // namespace

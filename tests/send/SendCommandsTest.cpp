// crossctl send, displays and history restore --send, as processes, against
// `crossctl simulate`.
#include "link/FrameCodec.h"
#include "programs/ProgramFile.h"
#include "support/SimulatorProcess.h"
#include "support/TempDataFolder.h"
#include "support/TestPrograms.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using namespace cross;
using crosstest::runCrossctl;

namespace {

const QString kAt = QStringLiteral("2021-01-03T09:05:07");

class SendCommandsTest : public ::testing::Test {
  protected:
    crosstest::RunResult run(const QStringList& args) {
        return runCrossctl(QStringList{"--data-dir", data.path()} + args);
    }

    // A normal program file of an animation, a date and a text of two
    // screens.
    QString programFile(bool dropLd0Bitmap = false) {
        crosstest::TestProgram p;
        p.addAnimation(5);
        p.add(DateType);
        const int text = p.addText(2);
        if (dropLd0Bitmap)
            QFile::remove(p.item(text).dirstr.chopped(4) + "_LD0.bmp");
        const QString path = data.path("program.db");
        EXPECT_TRUE(SaveNewDATA(p.model, path, {}).ok);
        return path;
    }

    // The frames of the simulator's log, as sent.
    QStringList sentFrames() const {
        QStringList frames;
        for (const QByteArray& l : data.read("sim.log").split('\n'))
            if (!l.isEmpty())
                frames << QJsonDocument::fromJson(l).object()["frame"].toString();
        return frames;
    }

    crosstest::TempDataFolder data;
};

// The dry run prints every exchange's bytes, opens no port and records
// nothing.
TEST_F(SendCommandsTest, DryRunPrintsTheBytesOfEveryExchange) {
    const QString file = programFile();
    const auto r = run({"send", file, "--serial", "LD010-0006", "--dry-run", "--at", kAt});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    QStringList headers;
    for (const QString& l : lines)
        if (!l.startsWith("  "))
            headers << l;
    EXPECT_EQ(headers,
              (QStringList{"LD010-0006 sync", "LD010-0006 clock", "LD010-0006 brightness",
                           "LD010-0006 opening hours", "LD010-0006 switch-off time",
                           "LD010-0006 switch-on time", "LD010-0006 program", "start display"}));
    // The clock at --at, the date record as the sign expects it.
    EXPECT_TRUE(r.out.contains("  55 FF 55 FF 00 4C 44 30 31 30 2D 30 30 30 36 DA 07 30 32 31 30 "
                               "31 30 33 37 30 39 30 35 FF 28\n"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("FF 00 4C 44 30 31 30 2D 30 30 30 36 02 00 00 00 00 00 00 00 00 00 "
                               "00 00 00 00 00 00 01 00 00 00 00 00 03 00 03 05 01 F2 01 F2 F2 "
                               "FF 27\n"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith("start display\n  53 74 61 72 74 64 69 73 70 6C 61 79\n"));
    EXPECT_FALSE(QFile::exists(data.path("history.db")));
}

// Every file of a folder with its size, time and bytes.
static QStringList folderState(const QString& root) {
    QStringList state;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        QFile file(f.filePath());
        file.open(QIODevice::ReadOnly);
        state
            << QStringLiteral("%1 %2 %3 %4")
                   .arg(QDir(root).relativeFilePath(f.filePath()))
                   .arg(f.size())
                   .arg(f.lastModified().toMSecsSinceEpoch())
                   .arg(QString::fromLatin1(
                       QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex()));
    }
    state.sort();
    return state;
}

// A dry run changes nothing in the data folder: not the text bitmaps it
// reads, not the settings its windows validate (here without any opening
// hours stored), not the displays' `using` keys.
TEST_F(SendCommandsTest, ADryRunChangesNothingInTheDataFolder) {
    const QString file = programFile();
    // The shipped settings hold no opening hours: validating the window
    // would write them.
    ASSERT_FALSE(data.read("tiaoping.ini").contains("[time]"));
    data.write("Regedit/LD010-0006.ini", "[system]\nusing=0\n");
    data.write("Regedit/LD010-0007.ini", "[system]\nusing=0\n");
    const QStringList before = folderState(data.path());
    const auto r = run({"send", file, "--dry-run", "--at", kAt});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("LD010-0007 program")) << r.out.toStdString();
    EXPECT_EQ(folderState(data.path()), before);
}

// However many settings a send looks up, "tiaoping.ini" is read once.
TEST_F(SendCommandsTest, ASendReadsTheSettingsFileOnce) {
    const QString file = programFile();
    // A file changed just now is read again at each look (its time may not
    // have moved yet); this one was written a while ago.
    QFile settings(data.path("tiaoping.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadWrite));
    ASSERT_TRUE(settings.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                     QFileDevice::FileModificationTime));
    settings.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_LOGGING_RULES", "crossdesk.settings.files.debug=true");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(CROSSCTL_PATH), {"--data-dir", data.path(), "send", file, "--serial",
                                            "LD010-0006", "--dry-run", "--at", kAt});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(err.count(QStringLiteral("read ") + data.path("tiaoping.ini")), 1)
        << err.toStdString();
}

// Restoring the entry of a send and sending it again puts the same bytes on
// the line.
TEST_F(SendCommandsTest, RestoredEntrySentAgainRepeatsTheSameBytes) {
    crosstest::SimulatorProcess sim;
    const QString device = sim.start(data.path(), {"--log", data.path("sim.log")});
    ASSERT_FALSE(device.isEmpty());
    const QString file = programFile();
    const auto first = run({"send", file, "--serial", "LD010-0006", "--port", device, "--at", kAt});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    // Each display's own line, in the language of the settings (none: French).
    EXPECT_TRUE(first.out.endsWith("LD010-0006 : tout est reçu.\n")) << first.out.toStdString();
    const QStringList original = sentFrames();
    ASSERT_EQ(original.size(), 11); // 6 settings, 2 single records, 2 parts, Startdisplay
    QFile::remove(file);            // the snapshot is what is sent again

    const auto again = run({"history", "restore", "1", "--send", "--port", device, "--at", kAt});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("follow-up: the full send of the normal program"));
    EXPECT_EQ(sentFrames().mid(original.size()), original);
    const auto list = run({"history", "list"});
    EXPECT_EQ(list.out.count("normal program"), 2) << list.out.toStdString();
}

// Every kind of entry, recorded by its command, restored after the settings
// changed and sent again: the sign gets the bytes of the original send, the
// clock frames included, as both sends carry the same --at time.
struct ResendCase {
    const char* what;
    QByteArray settings;                               // "tiaoping.ini" of the original send
    QStringList command;                               // records the entry
    QByteArray changed;                                // "tiaoping.ini" when the entry is restored
    const char* followUp;                              // as `history restore` prints it
    const char* sent;                                  // bytes the original send must hold
    std::optional<ProgramKind> program = std::nullopt; // sent as a file, appended to `command`
};

TEST_F(SendCommandsTest, EveryKindOfEntryRestoredAndSentAgainRepeatsItsBytes) {
    const QByteArray specialDays = "[time]\nSpecialTimeYear1=24-12-2098\n"
                                   "SpecialTimeYear2=26-12-2098\nSpecialTime1=18\n"
                                   "SpecialTime3=8\nSpecialTimeCheck3=1\n";
    const QByteArray otherDays = "[time]\nSpecialTimeYear1=02-03-2097\n"
                                 "SpecialTimeYear2=04-03-2097\nSpecialTime1=9\n";
    const ResendCase cases[] = {
        {"clock",
         "",
         {"clock", "--at", kAt},
         "",
         "setting the clock of the displays",
         "DA 07 30 32 31 30 31 30 33 37 30 39 30 35"},
        {"normal brightness",
         "[bright]\nbrightauto=2\nbright=3\n",
         {"brightness"},
         "[bright]\nbrightauto=1\nbright=1\nSbrightauto=2\nSbright=2\n",
         "sending the normal program's brightness",
         "DC 33 FF 27"},
        {"duty brightness",
         "[bright]\nbrightauto=2\nbright=1\nSbrightauto=2\nSbright=2\n",
         {"brightness", "--duty"},
         "[bright]\nbrightauto=2\nbright=3\nSbrightauto=1\nSbright=3\n",
         "sending the duty program's brightness",
         "DE 32"},
        {"opening hours",
         "[time]\nstarth1.1=7\nendh1.1=19\nNormalCheck=1\nNormalStartth=6\n",
         {"hours"},
         "[time]\nstarth1.1=10\n",
         "sending the opening hours",
         "30 37 30 30 31 39"},
        {"special days",
         specialDays,
         {"hours", "--duty"},
         otherDays,
         "sending the special days",
         "32 30 39 38 31 32 32 34 31 38 30 30"},
        {"normal program",
         "[bright]\nbrightauto=2\nbright=2\n[time]\nstarth1.1=7\n",
         {"send", "--at", kAt},
         "[bright]\nbrightauto=1\nbright=1\n[time]\nstarth1.1=11\n",
         "the full send of the normal program",
         "DC 32 FF 27",
         ProgramKind::Normal},
        {"duty program",
         "[bright]\nSbrightauto=2\nSbright=3\n" + specialDays,
         {"send", "--duty", "--at", kAt},
         "[bright]\nSbrightauto=1\n" + otherDays,
         "the full send of the duty program",
         "DE 33",
         ProgramKind::Duty},
    };
    for (const ResendCase& c : cases) {
        SCOPED_TRACE(c.what);
        crosstest::TempDataFolder folder;
        const auto ctl = [&](const QStringList& args) {
            return runCrossctl(QStringList{"--data-dir", folder.path()} + args);
        };
        crosstest::SimulatorProcess sim;
        const QString device = sim.start(folder.path(), {"--log", folder.path("sim.log")});
        ASSERT_FALSE(device.isEmpty());
        const auto frames = [&](qsizetype atLeast) {
            QStringList seen;
            for (int waited = 0; waited < 200; ++waited) {
                seen.clear();
                for (const QByteArray& l : folder.read("sim.log").split('\n'))
                    if (!l.isEmpty())
                        seen << QJsonDocument::fromJson(l).object()["frame"].toString();
                if (seen.size() >= atLeast)
                    break;
                QThread::msleep(10);
            }
            return seen;
        };
        folder.write("tiaoping.ini", c.settings);
        QStringList command = c.command;
        if (c.program) {
            crosstest::TestProgram p(*c.program);
            p.add(TimeType);
            p.add(DateType);
            p.addText(2);
            command << folder.path("program.db");
            ASSERT_TRUE(SaveNewDATA(p.model, folder.path("program.db"), {}).ok);
        }
        const auto first = ctl(command + QStringList{"--serial", "LD010-0006", "--port", device});
        ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
        const QStringList original = frames(1);
        ASSERT_FALSE(original.isEmpty());
        EXPECT_TRUE(original.join(" ").contains(c.sent)) << original.join("\n").toStdString();

        folder.write("tiaoping.ini", c.changed);
        const auto again =
            ctl({"history", "restore", "1", "--send", "--port", device, "--at", kAt});
        ASSERT_EQ(again.exitCode, 0) << again.out.toStdString() << again.err.toStdString();
        EXPECT_TRUE(again.out.contains(QStringLiteral("follow-up: ") + c.followUp))
            << again.out.toStdString();
        EXPECT_EQ(frames(2 * original.size()).mid(original.size()).join("\n").toStdString(),
                  original.join("\n").toStdString());
    }
}

// A text item whose bitmap is missing stops the send with a message that
// names it; the entry stays in the history.
TEST_F(SendCommandsTest, MissingTextBitmapStopsTheSendAndNamesTheItem) {
    crosstest::SimulatorProcess sim;
    const QString device = sim.start(data.path(), {"--log", data.path("sim.log")});
    ASSERT_FALSE(device.isEmpty());
    const QString file = programFile(true);
    const auto r = run({"send", file, "--serial", "LD010-0006", "--port", device});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("item 3")) << r.err.toStdString();
    EXPECT_FALSE(sentFrames().join(" ").contains("53 74 61 72 74")); // no "Startdisplay"
    EXPECT_TRUE(run({"history", "show", "1"}).out.contains("LD010-0006"));
}

// The clock, brightness and hours commands leave their entries too.
TEST_F(SendCommandsTest, SingleCommandsAreRecorded) {
    crosstest::SimulatorProcess sim;
    const QString device = sim.start(data.path(), {});
    ASSERT_FALSE(device.isEmpty());
    for (const char* command : {"clock", "brightness", "hours"})
        EXPECT_EQ(run({command, "--port", device, "--serial", "LD010-0006"}).exitCode, 0)
            << command;
    const auto list = run({"history", "list"});
    const QStringList lines = list.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << list.out.toStdString();
    EXPECT_TRUE(lines[0].contains("opening hours"));
    EXPECT_TRUE(lines[1].contains("brightness"));
    // Named in the data folder's language (French), whatever name it was recorded under.
    EXPECT_TRUE(lines[2].contains("clock") && lines[2].contains(QStringLiteral("Mise à l'heure")))
        << list.out.toStdString();
    EXPECT_TRUE(run({"history", "show", "1"}).out.contains(QStringLiteral("name: Mise à l'heure")));
    // Recorded under the menu entry's French caption (its typographic
    // apostrophe survives where the history drops the plain one).
    const QJsonArray entries =
        QJsonDocument::fromJson(run({"history", "list", "--json"}).out.toUtf8()).array();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[2].toObject()["name"].toString(), QStringLiteral("Mettre à l’heure"));
}

// The known displays: added by serial, listed with their family, removed.
TEST_F(SendCommandsTest, DisplaysAreAddedListedAndRemoved) {
    EXPECT_EQ(run({"displays", "add", "HD112-3456"}).exitCode, 0);
    const auto bad = run({"displays", "add", "HD112-345"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains("not a display serial")) << bad.err.toStdString();
    data.write("Regedit/copy of LD010-0006.ini", "");
    const auto list = run({"displays", "list"});
    EXPECT_EQ(list.out, "HD112-3456  HD\ncopy of LD010-0006  not usable: \"copy of LD010-0006\" is "
                        "not a display serial (two capital letters, three digits, \"-\", four "
                        "digits, such as LD010-0006)\n");
    // A send never addresses the malformed one.
    const auto dry = run({"send", programFile(), "--dry-run"});
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    EXPECT_TRUE(dry.out.startsWith("HD112-3456 sync\n")) << dry.out.toStdString();
    EXPECT_FALSE(dry.out.contains("copy of"));
    EXPECT_EQ(run({"displays", "remove", "HD112-3456"}).exitCode, 0);
    EXPECT_EQ(run({"displays", "remove", "HD112-3456"}).exitCode, 1);
}

} // namespace

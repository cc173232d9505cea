// crossctl against `crossctl simulate`, both as separate processes.
#include "link/Port.h"
#include "support/TempDataFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <unistd.h>

using crosstest::runCrossctl;

namespace {

// Starts `crossctl simulate` with `options`; returns the device it prints.
QString startSimulator(QProcess& sim, const crosstest::TempDataFolder& data,
                       const QStringList& options) {
    sim.start(QStringLiteral(CROSSCTL_PATH),
              QStringList{"--data-dir", data.path(), "simulate"} + options);
    if (!sim.waitForStarted(5000))
        return QString();
    for (int i = 0; i < 50 && !sim.canReadLine(); ++i)
        sim.waitForReadyRead(100);
    return QString::fromLocal8Bit(sim.readLine()).trimmed();
}

class LinkCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        device =
            startSimulator(sim, data, {"--log", data.path("sim.log"), "--version", "170101.2"});
        ASSERT_TRUE(device.startsWith("/dev/")) << device.toStdString();
    }
    void TearDown() override {
        sim.terminate();
        EXPECT_TRUE(sim.waitForFinished(5000));
        EXPECT_EQ(sim.exitCode(), 0);
    }

    crosstest::RunResult run(QStringList args) {
        return runCrossctl(QStringList{"--data-dir", data.path()} + args);
    }

    QList<QJsonObject> log() const {
        QList<QJsonObject> lines;
        for (const QByteArray& l : data.read("sim.log").split('\n'))
            if (!l.isEmpty())
                lines << QJsonDocument::fromJson(l).object();
        return lines;
    }

    crosstest::TempDataFolder data;
    QProcess sim;
    QString device;
};

// --trace shows every byte both ways with its time; the output stays the same.
TEST_F(LinkCommandsTest, TraceShowsEveryByteBothWays) {
    const auto r =
        run({"--trace", "brightness", "--quiet", "--port", device, "--serial", "LD010-0006"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "LD010-0006 brightness: Envoi réussi.\n");
    const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
    QStringList events;
    for (const QString& line : lines) {
        const QRegularExpression re(
            QStringLiteral("^crossdesk\\.link\\.bytes: \\d\\d:\\d\\d:\\d\\d\\.\\d{3} (.*)$"));
        const auto m = re.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        events << m.captured(1);
    }
    EXPECT_EQ(events, (QStringList{"open " + device, "purge", "purge", "tx 55 FF 55",
                                   "tx FF 00 4C 44 30 31 30 2D 30 30 30 36 DC 30 FF 27", "tx FF 28",
                                   "rx AA", "close"}));
    // Off by default.
    EXPECT_TRUE(
        run({"brightness", "--quiet", "--port", device, "--serial", "LD010-0006"}).err.isEmpty());
}

TEST_F(LinkCommandsTest, BrightnessFromTheSettingsIsAcknowledged) {
    const auto r = run({"brightness", "--port", device, "--serial", "LD010-0006"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "LD010-0006 brightness: Envoi réussi.\n"); // the language of the settings
    EXPECT_EQ(r.err, "step 1 of 1: LD010-0006 brightness\n");   // not a terminal: one plain line
    ASSERT_EQ(log().size(), 1);
    EXPECT_EQ(log().first()["wire"].toString(),
              "55 FF 55 FF 00 4C 44 30 31 30 2D 30 30 30 36 DC 30 FF 27 FF 28");

    // A language without a translation file speaks English.
    data.write("tiaoping.ini",
               "[Language]\nLanguage=Chinese\n[bright]\nSbrightauto=2\nSbright=3\n");
    const auto duty = run({"brightness", "--duty", "--verbose", "--quiet", "--port", device,
                           "--serial", "LD010-0006"});
    EXPECT_EQ(duty.exitCode, 0) << duty.err.toStdString();
    // The send's own account stands for the exchange's status reports;
    // --verbose adds the run log's line of each exchange.
    EXPECT_TRUE(duty.out.contains(QRegularExpression(
        "^  \\d\\d:\\d\\d:\\d\\d\\.\\d{3}  LD010-0006  brightness:  Sent successfully\\.$",
        QRegularExpression::MultilineOption)))
        << duty.out.toStdString();
    EXPECT_TRUE(duty.out.contains("\nLD010-0006 brightness: Sent successfully.\n"))
        << duty.out.toStdString();
    EXPECT_EQ(duty.err, ""); // --quiet
    EXPECT_EQ(log().last()["frame"].toString(), "FF 00 4C 44 30 31 30 2D 30 30 30 36 DE 33");
}

TEST_F(LinkCommandsTest, EveryKnownDisplayIsAddressedWhenNoSerialIsGiven) {
    data.write("Regedit/LD010-0006.ini", "[system]\nusing=1\n");
    data.write("Regedit/LD010-0007.ini", "[system]\nusing=0\n");
    const auto r = run({"clock", "--port", device, "--at", "2021-01-03T09:05:07"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "LD010-0006 clock: Envoi réussi.\nLD010-0007 clock: Envoi réussi.\n");
    EXPECT_EQ(r.err, "step 1 of 2: LD010-0006 clock\nstep 2 of 2: LD010-0007 clock\n");
    ASSERT_EQ(log().size(), 2);
    EXPECT_EQ(log()[1]["serial"].toString(), "LD010-0007");
    EXPECT_EQ(log()[1]["frame"].toString().right(38), "07 30 32 31 30 31 30 33 37 30 39 30 35");
}

TEST_F(LinkCommandsTest, VersionAndHardwareSettings) {
    auto r = run({"version", "--port", device, "--serial", "LD010-0006"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "LD010-0006 version: 170101.2\n");
    r = run({"calibrate", "-3", "--port", device, "--serial", "LD010-0006"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = run({"style", "1", "--port", device, "--serial", "LD010-0006"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = run({"hours", "--duty", "--timeness", QString("202401010800").repeated(6), "--port", device,
             "--serial", "LD010-0006"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto l = log();
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[1]["fields"].toObject()["calibration"].toInt(), -3);
    EXPECT_EQ(l[2]["verdict"].toString(), "answered 02");
    EXPECT_EQ(l[3]["command"].toString(), "DD");
    EXPECT_EQ(run({"calibrate", "11", "--port", device, "--serial", "LD010-0006"}).exitCode, 2);
}

TEST_F(LinkCommandsTest, StoredOpeningHoursGoOutAsTheWindowWouldValidateThem) {
    // Monday non-stop, the rest the window's defaults; switch-off 23:30 to 06:00.
    data.write("tiaoping.ini", "[time]\nnon-stop1=1\nNormalCheck=1\nNormalCloseth=23\n"
                               "NormalClosetm=30\nNormalStartth=6\nNormalStarttm=0\n");
    const auto r = run({"hours", "--port", device, "--serial", "LD010-0006"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto l = log();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0]["command"].toString(), "DB");
    EXPECT_EQ(l[1]["command"].toString(), "A5");
    EXPECT_EQ(l[2]["command"].toString(), "A6");
    EXPECT_TRUE(l[1]["frame"].toString().endsWith("A5 32 33 33 30 C8"))
        << l[1]["frame"].toString().toStdString();
    EXPECT_TRUE(l[2]["frame"].toString().endsWith("A6 30 36 30 30 C6"))
        << l[2]["frame"].toString().toStdString();
}

// Typos, stray words and malformed literal data are refused before anything
// is opened: the sign sees nothing.
TEST_F(LinkCommandsTest, BadCommandLinesSendNothing) {
    const QString week = QString("0900120014001800").repeated(7);
    struct Case {
        QStringList args;
        QString named; // the error names this
    };
    const Case cases[] = {
        {{"hours", "shwo"}, "\"shwo\""},
        {{"hours", "sett", "1", "1", "08:00-12:00"}, "\"sett\" \"1\" \"1\" \"08:00-12:00\""},
        {{"clock", "x"}, "\"x\""},
        {{"version", "x"}, "\"x\""},
        {{"sync", "x", "--master", "LD010-0001"}, "\"x\""},
        {{"calibrate", "--", "-10", "--port", device}, "\"--port\""},
        {{"hours", "--stop", "1200"}, "--timeness"},
        {{"hours", "--timeness", "12", "--stop", "9", "--start", "7:3"}, "--timeness"},
        {{"hours", "--timeness", week + "x", "--stop", "2400", "--start", "2400"}, "--timeness"},
        {{"hours", "--timeness", week, "--stop", "9", "--start", "2400"}, "--stop"},
        {{"hours", "--timeness", week, "--stop", "2400", "--start", "7:30"}, "--start"},
        {{"hours", "--timeness", week, "--stop", "2460", "--start", "2400"}, "--stop"},
        {{"hours", "--timeness", week, "--stop", "2400"}, "--start"},
        {{"hours", "--duty", "--timeness", week}, "--timeness"},
        {{"hours", "--duty", "--timeness", QString(72, '0'), "--stop", "2400"}, "--stop"},
    };
    for (const Case& c : cases) {
        QStringList args = c.args;
        if (!args.contains("--port"))
            args << "--port" << device;
        args << "--serial"
             << "LD010-0006";
        const auto r = run(args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, 2) << what << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.named)) << what << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << what;
    }
    EXPECT_TRUE(log().isEmpty());

    // The well-formed literal schedule goes out as given.
    const auto ok = run({"hours", "--timeness", week, "--stop", "2300", "--start", "0730", "--port",
                         device, "--serial", "LD010-0006"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    ASSERT_EQ(log().size(), 3);
    EXPECT_TRUE(log()[1]["frame"].toString().endsWith("A5 32 33 30 30 C5"));
}

TEST_F(LinkCommandsTest, AMissingDeviceIsNamedAndFails) {
    data.write("tiaoping.ini", "[Language]\nLanguage=ENGLISH\n");
    const auto r = run({"clock", "--port", "/dev/no-such-sign-port", "--serial", "LD010-0006"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("/dev/no-such-sign-port")) << r.err.toStdString();
    // The failure reads as a failure, never with a success word first.
    EXPECT_TRUE(r.out.startsWith("LD010-0006 clock: Cannot open the serial port. ["))
        << r.out.toStdString();
    EXPECT_TRUE(log().isEmpty());
}

// A device another program holds is "in use", with the holder when it can
// be found (here this test, through the port's lock file).
TEST_F(LinkCommandsTest, ADeviceHeldByAnotherProgramIsInUseAndNamesIt) {
    cross::Port holder;
    QString error;
    ASSERT_TRUE(holder.open(device, &error)) << error.toStdString();
    const auto r = run({"clock", "--port", device, "--serial", "LD010-0006"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(device + " is in use by another program (")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("process %1)").arg(::getpid())))
        << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("Permission error")) << r.err.toStdString();
    holder.close();
    EXPECT_EQ(run({"clock", "--port", device, "--serial", "LD010-0006"}).exitCode, 0);
}

} // namespace

namespace {

// The nightly clock's journal: a sign that does not answer fails the run,
// and one line on the error output names what was not done.
TEST(LinkCommandsNightlyClock, ASignThatDoesNotAnswerFailsWithOneClearLine) {
    crosstest::TempDataFolder data;
    data.write("tiaoping.ini", "[Language]\nLanguage=ENGLISH\n");
    QProcess sim;
    const QString device = startSimulator(sim, data, {"--silent", "1"});
    ASSERT_TRUE(device.startsWith("/dev/"));
    const auto r = runCrossctl({"--data-dir", data.path(), "clock", "--quiet", "--port", device,
                                "--serial", "LD010-0006"});
    sim.terminate();
    sim.waitForFinished(5000);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "LD010-0006 clock: No answer from the sign. [no answer within 5000 ms]\n");
    EXPECT_EQ(r.err, "crossctl clock: failed on 1 of 1 displays: LD010-0006\n");
}

// A port this user may not open: the command line says what to do, in the
// user's language. Root may open anything, so as root the program runs
// without root's powers (from wherever the tree was checked out, even a
// folder only root may enter) and the port is another user's.
TEST(LinkCommandsPortRights, APortWithoutRightsSaysWhatToDo) {
    crosstest::TempDataFolder data;
    data.write("tiaoping.ini", "[Language]\nLanguage=ENGLISH\n");
    data.write("tty", "");
    const bool asRoot = ::geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    // Like a serial device: its owner and group may open it, the others not.
    QFile::setPermissions(data.path("tty"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    if (asRoot) {
        ASSERT_EQ(::chown(QFile::encodeName(data.path("tty")).constData(), kNobody, kNobody), 0);
    } else {
        QFile::setPermissions(data.path("tty"), QFileDevice::Permissions());
    }
    QProcess p;
    if (asRoot)
        p.setChildProcessModifier([] {
            // No supplementary groups, and no capabilities after exec.
            if (::setgroups(0, nullptr) != 0 ||
                ::prctl(PR_SET_SECUREBITS, SECBIT_NOROOT | SECBIT_NOROOT_LOCKED) != 0)
                ::_exit(99);
        });
    p.start(QStringLiteral(CROSSCTL_PATH), {"--data-dir", data.path(), "clock", "--quiet", "--port",
                                            data.path("tty"), "--serial", "LD010-0006"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("crossctl clock: The transmitter's port " + data.path("tty") +
                             " is there, but you are not allowed to open it."))
        << err.toStdString();
    if (asRoot) {
        // The group that owns the port, and how to join it.
        const group* owner = ::getgrgid(kNobody);
        const QString name = owner ? QString::fromLocal8Bit(owner->gr_name) : "65534";
        EXPECT_TRUE(err.contains("sudo usermod -aG " + name + " $USER")) << err.toStdString();
    }
}

TEST(LinkCommandsKilledSign, AKilledSimulatorFailsTheExchangeWithoutHanging) {
    crosstest::TempDataFolder data;
    QProcess sim;
    const QString device =
        startSimulator(sim, data, {"--silent", "1", "--log", data.path("sim.log")});
    ASSERT_TRUE(device.startsWith("/dev/"));

    QProcess client;
    client.start(QStringLiteral(CROSSCTL_PATH), {"--data-dir", data.path(), "outline", "0",
                                                 "--port", device, "--serial", "LD010-0006"});
    ASSERT_TRUE(client.waitForStarted(5000));
    // Killed once the frame is in and the client waits for the answer, however
    // slowly the client started (sanitized builds are slow).
    for (int i = 0; i < 200 && data.read("sim.log").isEmpty(); ++i)
        QThread::msleep(50);
    ASSERT_FALSE(data.read("sim.log").isEmpty());
    QElapsedTimer clock;
    clock.start();
    sim.kill();
    sim.waitForFinished(5000);
    ASSERT_TRUE(client.waitForFinished(10000));
    EXPECT_EQ(client.exitCode(), 1);
    EXPECT_LT(clock.elapsed(), 4000);
    const QString out = QString::fromUtf8(client.readAllStandardOutput());
    // The line went away: said as such, not as a sign that did not answer.
    EXPECT_TRUE(out.startsWith("LD010-0006 outline: La liaison avec l'émetteur a été perdue. ["))
        << out.toStdString();
}

} // namespace

namespace {

// On a terminal the progress is one line redrawn in place: step, attempt and
// the time until the step gives up, cleared before each result line.
TEST(LinkCommandsOnATerminal, ProgressIsRedrawnInPlaceWithAttemptAndTimeLeft) {
    crosstest::TempDataFolder data;
    QProcess sim;
    const QString device = startSimulator(sim, data, {"--silent", "1"});
    ASSERT_TRUE(device.startsWith("/dev/"));

    // crossctl's stderr is a terminal of its own.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QByteArray slaveName = ptsname(master);
    QProcess client;
    client.setChildProcessModifier([slaveName] {
        const int slave = ::open(slaveName.constData(), O_RDWR | O_NOCTTY);
        if (slave >= 0)
            ::dup2(slave, STDERR_FILENO);
    });
    client.start(QStringLiteral(CROSSCTL_PATH),
                 {"--data-dir", data.path(), "hours", "--port", device, "--serial", "LD010-0006"});
    ASSERT_TRUE(client.waitForFinished(30000));
    EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardOutput().toStdString();
    fcntl(master, F_SETFL, O_NONBLOCK);
    QByteArray shown;
    char buffer[4096];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, n);
    ::close(master);
    sim.terminate();
    sim.waitForFinished(5000);

    EXPECT_TRUE(shown.contains("\rstep 1 of 3: LD010-0006 opening hours, gives up in 6 s\x1b[K"))
        << shown.data();
    // The send's own account, in the user's language, with the bar of the
    // whole send.
    EXPECT_TRUE(shown.contains("[  0%] Envoi à LD010-0006 : horaires d'ouverture, essai 2 sur 5"))
        << shown.data();
    EXPECT_TRUE(shown.contains("[ 66%] Envoi à LD010-0006 : heure d'allumage")) << shown.data();
    EXPECT_TRUE(shown.contains("\rstep 3 of 3: LD010-0006 switch-on time")) << shown.data();
    EXPECT_TRUE(shown.endsWith("\r\x1b[K")) << shown.data(); // cleared at the end
    // Results stay on stdout, whole lines.
    EXPECT_EQ(QString::fromUtf8(client.readAllStandardOutput()).count("Envoi réussi."), 3);
}

} // namespace

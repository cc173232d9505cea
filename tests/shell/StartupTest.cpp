// How both programs start where there is no desktop session: a cron job,
// a root shell, ssh without a display.
#include "support/TempDataFolder.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// A process environment without display and without runtime folder.
QProcessEnvironment bareSession() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing these leaves Qt with no display platform and no runtime folder, as under cron or
    // ssh; everything else in the environment stays, so the program and its libraries are still
    // found.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        env.remove(QString::fromLatin1(name));
    return env;
}

struct Outcome {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out, err;
};

Outcome run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(bareSession());
    p.start(program, args);
    // Waits at most a minute; exit code, status and both outputs are read afterwards, whether or
    // not the process finished.
    p.waitForFinished(60000);
    return {p.exitCode(), p.exitStatus(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(Startup, DesktopHelpNeedsNoDisplay) {
    const Outcome help = run(QStringLiteral(CROSSDESK_PATH), {"--help"});
    EXPECT_EQ(help.status, QProcess::NormalExit);
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains("--data-dir")) << help.out.toStdString();

    // An unknown option must end normally, not crash, with a nonzero code and its name on standard
    // error.
    const Outcome wrong = run(QStringLiteral(CROSSDESK_PATH), {"--no-such-option"});
    EXPECT_EQ(wrong.status, QProcess::NormalExit);
    EXPECT_NE(wrong.exitCode, 0);
    EXPECT_TRUE(wrong.err.contains("no-such-option")) << wrong.err.toStdString();
}

TEST(Startup, DrawingCommandsPrintOnlyTheirOwnOutput) {
    crosstest::TempDataFolder dir;
    const Outcome r =
        run(QStringLiteral(CROSSCTL_PATH),
            {"--data-dir", dir.path(), "render", "--text", "Garde", "--out", dir.path("t/T.bmp")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, "");
    // Exactly ten lines on standard output and nothing on standard error: no warnings about the
    // missing display mix into the command's own output.
    EXPECT_EQ(r.out.count('\n'), 10);
}

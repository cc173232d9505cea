// crossdesk: the desktop program. The entry sequence: one interactive
// instance per data folder, the windows created around the splash, the event
// loop, and after it the external upgrade program when an upgrade asked for
// it.
#include "history/HistoryDatabase.h"
#include "link/Waiter.h"
#include "render/SampleAnimations.h"
#include "render/TextItemBitmap.h"
#include "settings/DataFolder.h"
#include "settings/Localization.h"
#include "shell/Desk.h"
#include "shell/RuntimeFolder.h"
#include "shell/ShellFiles.h"
#include "shell/SingleInstance.h"
#include "shell/ui/DesktopWindows.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/ScreenshotRegistry.h"
#include "shell/ui/SplashWindow.h"
#include "upgrade/UpgradeSession.h"
#include "upgrade/ui/UpgradeWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>

namespace {

constexpr int kSplashMs = 3500;

// Milestones of the start ("splash shown"), for measuring it:
// QT_LOGGING_RULES="crossdesk.startup.info=true".
Q_LOGGING_CATEGORY(lcStartup, "crossdesk.startup", QtWarningMsg)

} // namespace

int main(int argc, char** argv) {
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Folder of everything the program keeps."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Write a picture of WINDOW (%1) to the PNG file given after it, and exit.")
            .arg(cross::ScreenshotWindowNames().join(QStringLiteral(", "))),
        QStringLiteral("WINDOW"));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("Language of the screenshot."),
                                      QStringLiteral("NAME"), QStringLiteral("FRANCAIS"));
    parser.addOptions({dataDir, screenshot, language});
    parser.addPositionalArgument(QStringLiteral("FILE.png"),
                                 QStringLiteral("The screenshot's file."),
                                 QStringLiteral("[FILE.png]"));
    {
        // The command line is read before any window system is touched, so
        // --help and a wrong option are answered without a display.
        QCoreApplication reader(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("crossdesk"));
        QCoreApplication::setApplicationVersion(QStringLiteral(CROSSDESK_VERSION));
        parser.process(reader);
    }

    cross::providePrivateRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("crossdesk"));
    QApplication::setApplicationVersion(QStringLiteral(CROSSDESK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("crossdesk"));

    if (parser.isSet(screenshot)) {
        if (parser.positionalArguments().size() != 1) {
            qWarning("--screenshot WINDOW needs the PNG file after it.");
            return 2;
        }
        return cross::TakeScreenshot(parser.value(screenshot), parser.positionalArguments().first(),
                                     parser.value(language));
    }

    const QString folder =
        cross::DataFolder::resolve(parser.value(dataDir), QApplication::applicationDirPath());
    if (!cross::DataFolder::init(folder)) {
        QMessageBox::critical(nullptr, QStringLiteral("CrossDesk"),
                              QStringLiteral("Cannot create the data folder %1.").arg(folder));
        return 1;
    }

    // A damaged history set aside is told once the current event is done
    // (it is found in the middle of a send or of opening the history).
    cross::setHistoryNoticeHandler([](const QString& text) {
        QMetaObject::invokeMethod(
            qApp, [text] { QMessageBox::warning(nullptr, QStringLiteral("CrossDesk"), text); },
            Qt::QueuedConnection);
    });

    QApplication::setWindowIcon(
        QIcon(cross::DataFolder::asset(QStringLiteral("icons/crossdesk.png"))));

    // A second start over the same data folder hands over to the running
    // instance; any argument besides the data folder's starts another.
    const QString instanceName = cross::SingleInstance::serverName(folder);
    if (!cross::StartsAnotherInstance(parser) &&
        cross::SingleInstance::activateRunning(instanceName))
        return 0;
    cross::SingleInstance instance(instanceName);
    instance.listen(); // when another instance holds it, several run side by side

    QApplication::setApplicationDisplayName(QStringLiteral(" "));
    cross::LoadProgramFont(cross::DataFolder::settingsFile());
    // Text bitmaps must match the sign's font metrics; say so when they cannot.
    QString family;
    if (!cross::checkRenderFont(&family))
        qWarning("\"Arial\" resolves to \"%s\", which does not have its metrics: install "
                 "fonts-liberation2 so text items render as on the sign.",
                 qPrintable(family));
    // The program ships no animation files of the sign's maker but a sample
    // set, drawn at build time into the share folder; only where none was
    // installed does the data folder get one (which takes seconds).
    if (!QFileInfo::exists(cross::DataFolder::asset(QStringLiteral("video")))) {
        const cross::SampleResult samples =
            cross::generateSampleAnimations(cross::DataFolder::root());
        if (!samples.error.isEmpty())
            qWarning("Sample animations not written: %s", qPrintable(samples.error));
    }

    cross::DesktopWindows windows;
    windows.createFirst();
    {
        cross::SplashWindow splash;
        splash.show();
        splash.repaint();
        qCInfo(lcStartup, "splash shown");
        cross::EventLoopWaiter waiter;
        cross::PumpWait(waiter, kSplashMs);
    }
    windows.createRest();
    cross::MainWindow* tpform = windows.tpform;
    tpform->FormShow();
    cross::TranslateWindows(windows, cross::currentLanguage());
    QObject::connect(&instance, &cross::SingleInstance::activateRequested, tpform,
                     &cross::MainWindow::bringToFront);
    QObject::connect(&instance, &cross::SingleInstance::textReceived, &windows.desk(),
                     &cross::Desk::receiveText);
    tpform->show();
    const int status = app.exec();

    cross::StartUpgradeProgram(windows.frmUpgrade->session().handOver(),
                               QApplication::applicationDirPath());
    return status;
}

/*
 * Photographs one window, chosen by name from a fixed table, into a PNG file. TakeScreenshot
 * prepares a temporary data folder with one display in use and sample animations, creates every
 * window of a run in the chosen language with the demo program loaded, then lets the named row
 * ready its window. That window is translated, shown, given 400 ms to settle and grabbed. Each row
 * either loads data into a window the run already owns or builds a demonstration window parented
 * to the main window. The public steps can also be called separately, in this order: folder, run,
 * window.
 */
#include "shell/ui/ScreenshotRegistry.h"

#include "brightness/ui/BrightnessDemos.h"
#include "history/ui/HistoryDemos.h"
#include "history/ui/HistoryWindow.h"
#include "link/KnownDisplays.h"
#include "link/RunLog.h"
#include "link/SendProgress.h"
#include "link/SendSteps.h"
#include "link/SignLink.h"
#include "link/ui/LinkDemos.h"
#include "link/ui/StatusWindow.h"
#include "programs/ProgramCodes.h"
#include "programs/ui/AnimationPickerWindow.h"
#include "programs/ui/ProgramDemos.h"
#include "programs/ui/ProgramKindWindow.h"
#include "render/SampleAnimations.h"
#include "render/ui/NameWindow.h"
#include "schedules/ui/ScheduleDemos.h"
#include "send/SendWorkflow.h"
#include "send/ui/FamilyChooserWindow.h"
#include "send/ui/SendDemos.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/ui/SettingsDemos.h"
#include "settings/ui/SkinWindow.h"
#include "settings/ui/WindowTranslator.h"
#include "settings/ui/YesNoChoice.h"
#include "shell/DemoProgram.h"
#include "shell/Desk.h"
#include "shell/ui/AboutWindow.h"
#include "shell/ui/DesktopWindows.h"
#include "shell/ui/LogWindow.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/SplashWindow.h"
#include "upgrade/ui/UpgradeWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace cross {

namespace {

// Builds the window to photograph from the windows of the run.
using Prepare = std::function<QWidget*(DesktopWindows&)>;

// A window name and how to ready its window. The name is the case-insensitive lookup key, and the
// table's order is the order ScreenshotWindowNames lists them in.
struct ScreenshotRow {
    const char* name;
    Prepare prepare;
};

// A window built with its demonstration data; the main window takes it
// over (and deletes it), as its own windows.
Prepare demo(std::unique_ptr<QWidget> (*make)()) {
    // The lambda keeps only the factory pointer; each call builds a fresh window.
    return [make](DesktopWindows& w) -> QWidget* {
        // release hands the window to Qt's parent chain. setParent with Qt::Window keeps it a
        // top-level window while tpform deletes it.
        QWidget* d = make().release();
        d->setParent(w.tpform, d->windowFlags() | Qt::Window);
        return d;
    };
}

// The status window while a send runs: a record's second attempt.
QWidget* sendingStatus(DesktopWindows& w) {
    w.formerror->prepare(MessageText("PleaseWait"));
    SendProgress account;
    DemoSendAccount(account, false);
    w.formerror->showProgress(account);
    return w.formerror;
}

// The log window after a send where one record needed a second attempt and
// the second sign did not answer.
QWidget* logWindow(DesktopWindows& w) {
    // The lines are written by hand into the run's own log, which the returned log window w.log
    // shows.
    RunLog& log = w.desk().runLog();
    log.note(MessageText("LogSendStarts").arg(QStringLiteral("LD010-0006, LD010-0007")));
    const auto exchange = [&log](const char* display, const char* what, int item, int attempt,
                                 const QString& result, QStringList bytes) {
        RunLogLine line;
        line.time = QDateTime::currentDateTime();
        line.display = QLatin1String(display);
        line.step = StepText(QLatin1String(what));
        line.item = item;
        // An item line reads as item N of 3, while a sync line (item -1) has no count. In the same
        // way, attempt 0 gives 0 attempts and any other attempt gives kRecordAttempts.
        line.items = item >= 0 ? 3 : 0;
        line.attempt = attempt;
        line.attempts = attempt > 0 ? kRecordAttempts : 0;
        line.result = result;
        // Success is derived by comparing the result with the success text, so only lines given
        // that text count as ok.
        line.ok = result == MessageText("SendingOk");
        line.bytes = std::move(bytes);
        log.add(std::move(line));
    };
    const QString ok = MessageText("SendingOk");
    // Item 1 fails its first attempt and succeeds on the second; the second display's sync gets no
    // answer, which the closing notes report.
    exchange("LD010-0006", step::Sync, -1, 0, ok,
             {QStringLiteral("10:02:31.482 open /dev/ttyUSB0"),
              QStringLiteral("10:02:31.490 tx FF 00 4C 44 30 31 30 2D 30 30 30 36 DC 30 FF 27"),
              QStringLiteral("10:02:31.611 rx AA")});
    exchange("LD010-0006", step::Program, 0, 1, ok, {QStringLiteral("10:02:32.002 rx 5C")});
    exchange("LD010-0006", step::Program, 1, 1, MessageText("LogAttemptFailed"), {});
    exchange("LD010-0006", step::Program, 1, 2, ok, {QStringLiteral("10:02:38.140 rx 91")});
    exchange("LD010-0006", step::Program, 2, 1, ok, {QStringLiteral("10:02:38.655 rx 07")});
    exchange("LD010-0007", step::Sync, -1, 0, MessageText("NoAnswer"), {});
    log.note(MessageText("SendDisplayOk").arg(QStringLiteral("LD010-0006")));
    log.note(MessageText("SendDisplayMissed")
                 .arg(QStringLiteral("LD010-0007"), StepListText({step::Sync, step::Program}),
                      MessageText("NoAnswer")),
             false);
    return w.log;
}

// The main window plays its first item for a moment, so the sign shows it.
QWidget* mainWindow(DesktopWindows& w) {
    // Selecting item 0 gives the preview something to play during the 400 ms wait before the grab.
    w.desk().selectItem(ProgramKind::Normal, 0);
    return w.tpform;
}

// The table is built once, on the first call, as a function-local static. Names must differ
// case-insensitively, since rowOf returns the first match and a later duplicate would never be
// reached.
const QList<ScreenshotRow>& rows() {
    static const QList<ScreenshotRow> table{
        {"tpform", mainWindow},
        {"frmStart",
         [](DesktopWindows& w) -> QWidget* {
             auto* splash = new SplashWindow(w.tpform);
             splash->showSettled();
             return splash;
         }},
        {"frmAnimationFlash",
         [](DesktopWindows& w) -> QWidget* {
             // Windows that the run already owns are loaded with the run's data and returned as
             // they are, without new parents.
             w.frmAnimationFlash->load(w.desk().model(), w.desk().animationFiles());
             return w.frmAnimationFlash;
         }},
        {"nameForm",
         [](DesktopWindows& w) -> QWidget* {
             w.nameForm->load();
             return w.nameForm;
         }},
        {"FormStyle",
         [](DesktopWindows& w) -> QWidget* {
             w.FormStyle->load(ListKnownDisplays());
             return w.FormStyle;
         }},
        {"sknForm",
         [](DesktopWindows& w) -> QWidget* {
             w.sknForm->load();
             return w.sknForm;
         }},
        {"frmAskOpen", [](DesktopWindows& w) -> QWidget* { return w.frmAskOpen; }},
        {"frmHistory",
         [](DesktopWindows& w) -> QWidget* {
             // Demonstration entries go into the run's own history before the window is returned.
             WriteDemoHistory(w.desk().history());
             return w.frmHistory;
         }},
        {"frmUpgrade", [](DesktopWindows& w) -> QWidget* { return w.frmUpgrade; }},
        {"oakfen", [](DesktopWindows& w) -> QWidget* { return w.oakfen; }},
        {"newTime", demo(DemoNewTime)},
        {"frmPortErr", demo(DemoPortErr)},
        {"formerror", demo(DemoFormerror)},
        {"formerrorSending", sendingStatus},
        {"setform", demo(DemoSetform)},
        {"timeForm", demo(DemoTimeForm)},
        {"brightform", demo(DemoBrightform)},
        {"QuickBrightness", demo(DemoQuickBrightness)},
        {"languageForm", demo(DemoLanguageForm)},
        {"FDTsel", demo(DemoFDTsel)},
        {"frmWeek", demo(DemoWeek)},
        {"FRegeditShow", demo(DemoRegeditShow)},
        {"frmNewBright", demo(DemoNewBright)},
        {"frmLog", logWindow},
    };
    return table;
}

// A linear search that ignores case, so "FRMLOG" finds frmLog; an unknown name gives nullptr.
const ScreenshotRow* rowOf(const QString& window) {
    for (const ScreenshotRow& r : rows())
        if (window.compare(QLatin1String(r.name), Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

} // namespace

bool PrepareScreenshotFolder(const QString& folder) {
    // Fails when the data folder cannot be set up or the display file cannot be written.
    if (!DataFolder::init(folder))
        return false;
    QDir().mkpath(DataFolder::path(QStringLiteral("Regedit")));
    // The one display written here, LD010-0006, is the serial whose family PrepareScreenshotRun
    // chooses and the one the log demonstration names.
    QFile display(DataFolder::path(QStringLiteral("Regedit/LD010-0006.ini")));
    if (!display.open(QIODevice::WriteOnly))
        return false;
    display.write("[system]\nusing=1\n");
    display.close();
    // Sample animations are generated only when the assets have no video folder; the generator
    // reports success with an empty error text.
    if (QFileInfo::exists(DataFolder::asset(QStringLiteral("video"))))
        return true;
    return generateSampleAnimations(DataFolder::root()).error.isEmpty();
}

void PrepareScreenshotRun(DesktopWindows& windows, const QString& language) {
    // The windows are created first, then the family is chosen and the demo program loaded, so
    // every window already exists when the program arrives.
    windows.createAll(language);
    windows.desk().chooseFamily(FamilyOfSerial(QStringLiteral("LD010-0006")));
    LoadDemoProgram(windows.desk());
}

QWidget* PrepareScreenshotWindow(const QString& name, DesktopWindows& windows,
                                 const QString& language) {
    const ScreenshotRow* row = rowOf(name);
    // An unknown name returns nullptr before anything is built.
    if (!row)
        return nullptr;
    QWidget* target = row->prepare(windows);
    // Demonstration windows are built after the run's translation.
    translateWindow(target, translationFile(language));
    // The locale and yes/no captions follow the translation, so they apply to demonstration
    // windows as well as to the run's own.
    target->setLocale(LocaleOfLanguage(language));
    ApplyYesNoCaptions(target, language);
    return target;
}

QStringList ScreenshotWindowNames() {
    QStringList names;
    for (const ScreenshotRow& r : rows())
        names << QLatin1String(r.name);
    return names;
}

// Returns 2 for an unknown window name, 1 when the folder cannot be prepared or the file cannot be
// written, and 0 on success.
int TakeScreenshot(const QString& window, const QString& file, const QString& language) {
    if (!rowOf(window)) {
        qWarning("Unknown window \"%s\"; known: %s", qPrintable(window),
                 qPrintable(ScreenshotWindowNames().join(QStringLiteral(", "))));
        return 2;
    }
    // The temporary folder and its files are removed when it leaves scope. That happens after
    // windows, which is declared later, has been destroyed.
    QTemporaryDir folder;
    if (!folder.isValid() || !PrepareScreenshotFolder(folder.path())) {
        qWarning("Cannot prepare a data folder for the screenshot.");
        return 1;
    }
    DesktopWindows windows;
    PrepareScreenshotRun(windows, language);
    QWidget* target = PrepareScreenshotWindow(window, windows, language);
    target->show();
    // Let the window lay itself out and the preview run a few ticks.
    QEventLoop wait;
    // A local event loop runs for 400 ms so layout and the preview timers can proceed; the
    // single-shot timer then quits it.
    QTimer::singleShot(400, &wait, &QEventLoop::quit);
    wait.exec();
    // grab renders the widget itself rather than the screen, so windows lying over it do not
    // appear in the picture.
    const bool ok = target->grab().save(file, "PNG");
    if (!ok)
        qWarning("Cannot write %s", qPrintable(file));
    return ok ? 0 : 1;
}

} // namespace cross

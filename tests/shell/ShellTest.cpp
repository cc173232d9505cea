// The shell's rules and the single instance, with real processes.
#include "render/TextBitmapFiles.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/TextBitmapFolder.h"
#include "shell/InstanceMessage.h"
#include "shell/ShellFiles.h"
#include "shell/SingleInstance.h"
#include "support/SampleAssets.h"
#include "support/TempDataFolder.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>

using namespace cross;

TEST(InstanceMessage, TextsForTheHistoryWindow) {
    struct Case {
        const char* text;
        bool show;
        int button;
        bool toFront;
    };
    for (const Case& c :
         {Case{"ProgramShow", true, 1, false}, Case{"CurrenShow0", true, 2, false},
          Case{"CurrenShow1", true, 3, false}, Case{"CurrenShow2", true, 0, false},
          Case{"CurrenShowabc", false, 0, false}, Case{"HistoryShow", true, 0, true},
          Case{"something else", false, 0, false}}) {
        const HistoryRequest r = ParseHistoryRequest(QString::fromLatin1(c.text));
        EXPECT_EQ(r.show, c.show) << c.text;
        EXPECT_EQ(r.pressButton, c.button) << c.text;
        EXPECT_EQ(r.toFront, c.toFront) << c.text;
    }
}

TEST(SingleInstance, OnlyArgumentsButTheDataFolderAskForAnotherInstance) {
    struct Case {
        QStringList args;
        bool another;
    };
    for (const Case& c : {Case{{}, false}, Case{{"--data-dir", "/tmp/x"}, false},
                          Case{{"--data-dir=/tmp/x"}, false}, Case{{"again"}, true},
                          Case{{"--data-dir", "/tmp/x", "--language", "ENGLISH"}, true}}) {
        QCommandLineParser parser;
        parser.addOptions({{"data-dir", "", "DIR"}, {"language", "", "NAME"}});
        parser.addPositionalArgument("FILE.png", "");
        ASSERT_TRUE(parser.parse(QStringList{"crossdesk"} + c.args));
        EXPECT_EQ(StartsAnotherInstance(parser), c.another) << c.args.join(' ').toStdString();
    }
}

TEST(ShellFiles, FaqFontAndRunBitmaps) {
    crosstest::TempDataFolder dir;
    // Every language has a FAQ that is shipped: its own, or the English one.
    EXPECT_EQ(FaqDocumentFile("NEDERLANDS"), "FAQ/FAQ_hol.html");
    EXPECT_EQ(FaqDocumentFile("GERMAN"), "FAQ/FAQ_en.html");
    for (const char* language : {"FRANCAIS", "ENGLISH", "NEDERLANDS", "ITALIANO", "GERMAN"}) {
        const QString faq = DataFolder::asset(FaqDocumentFile(language));
        EXPECT_TRUE(QFileInfo::exists(faq)) << faq.toStdString();
        // It answers the four port troubles and the port window's settings.
        QFile page(faq);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QByteArray html = page.readAll();
        for (const char* anchor : {"driver", "rights", "missing", "vanished", "port"})
            EXPECT_TRUE(html.contains(QByteArray("id=\"") + anchor + "\"")) << anchor;
    }

    // Without the font file nothing loads, but the settings record the first start.
    EXPECT_FALSE(LoadProgramFont(DataFolder::settingsFile()));
    const IniDocument settings = IniDocument::load(DataFolder::settingsFile());
    EXPECT_EQ(settings.readInteger("system", "font", 0), 1);
    EXPECT_EQ(settings.readInteger("system", "Aministrator", 0), 1);

    // Closing removes the text bitmaps this process made, and nothing of
    // the user's: pictures in the data folder stay, whatever their names.
    dir.write("Texte.0_0.bmp", "x");
    dir.write("1.BMP", "x");
    dir.write("Data1/HD/keep.bmp", "x");
    const QString mine = NewTextBitmapFolder();
    ASSERT_FALSE(mine.isEmpty());
    ASSERT_TRUE(writeTextBitmap({QDir(mine).filePath("Texte.0_0_1.bmp"), "BM"}));
    RemoveRunBitmaps();
    EXPECT_FALSE(QFileInfo::exists(mine));
    for (const char* kept : {"Texte.0_0.bmp", "1.BMP", "Data1/HD/keep.bmp"})
        EXPECT_TRUE(QFile::exists(dir.path(kept))) << kept;
}

TEST(SingleInstance, TextsReachTheListener) {
    crosstest::TempDataFolder dir;
    const QString name = SingleInstance::serverName(dir.path());
    EXPECT_NE(name, SingleInstance::serverName(dir.path("other")));
    SingleInstance first(name);
    ASSERT_TRUE(first.listen());
    SingleInstance second(name);
    EXPECT_FALSE(second.listen());

    QSignalSpy texts(&first, &SingleInstance::textReceived);
    QSignalSpy activations(&first, &SingleInstance::activateRequested);
    bool sent = false, activated = false;
    std::thread sender([&] {
        sent = SingleInstance::sendText(name, QStringLiteral("CurrenShow1"), 5000);
        activated = SingleInstance::activateRunning(name, 5000);
    });
    QTRY_COMPARE_WITH_TIMEOUT(activations.count(), 1, 5000);
    sender.join();
    EXPECT_TRUE(sent);
    EXPECT_TRUE(activated);
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts[0][0].toString(), "CurrenShow1");
}

namespace {

struct DesktopProcess {
    QProcess process;
    DesktopProcess(const QString& home, const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CROSSDESK_HOME", home);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(CROSSDESK_PATH), args);
        process.waitForStarted();
    }
    ~DesktopProcess() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

bool waitForListener(const QString& name, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (SingleInstance::activateRunning(name, 200))
            return true;
        QTest::qWait(100);
    }
    return false;
}

} // namespace

TEST(SingleInstance, SecondStartHandsOverUnlessGivenArguments) {
    ASSERT_FALSE(crosstest::SampleAssetsFolder().isEmpty()); // no generation in the processes
    crosstest::TempDataFolder dir;
    const QString name = SingleInstance::serverName(dir.path());
    DesktopProcess first(dir.path(), {});
    ASSERT_TRUE(waitForListener(name, 20000));
    // The sample animations come from the share folder: the first start in
    // a new data folder draws none.
    EXPECT_FALSE(QFileInfo::exists(dir.path("video")));

    // No arguments: the running instance is asked to come forward, and this
    // start ends at once.
    DesktopProcess second(dir.path(), {});
    ASSERT_TRUE(second.process.waitForFinished(10000));
    EXPECT_EQ(second.process.exitCode(), 0);
    EXPECT_EQ(first.process.state(), QProcess::Running);
    EXPECT_TRUE(SingleInstance::sendText(name, QStringLiteral("HistoryShow")));
    const crosstest::RunResult sent =
        crosstest::runCrossctl({"--data-dir", dir.path(), "message", "CurrenShow0"});
    EXPECT_EQ(sent.exitCode, 0) << sent.err.toStdString();

    // The data folder's option is no reason for a window of its own: the
    // first comes to the front again.
    DesktopProcess withFolder(dir.path(), {"--data-dir", dir.path()});
    ASSERT_TRUE(withFolder.process.waitForFinished(10000));
    EXPECT_EQ(withFolder.process.exitCode(), 0);
    EXPECT_EQ(first.process.state(), QProcess::Running);

    // Any other argument starts a further instance.
    DesktopProcess third(dir.path(), {"--data-dir", dir.path(), "again"});
    EXPECT_FALSE(third.process.waitForFinished(2000));
    EXPECT_EQ(third.process.state(), QProcess::Running);

    // An instance that died without closing its socket does not block the next.
    first.process.kill();
    first.process.waitForFinished();
    third.process.kill();
    third.process.waitForFinished();
    SingleInstance next(name);
    EXPECT_TRUE(next.listen());
    crosstest::TempDataFolder idle;
    const crosstest::RunResult nobody =
        crosstest::runCrossctl({"--data-dir", idle.path(), "message", "HistoryShow"});
    EXPECT_EQ(nobody.exitCode, 1);
    EXPECT_TRUE(nobody.err.contains("no desktop program is running")) << nobody.err.toStdString();
}

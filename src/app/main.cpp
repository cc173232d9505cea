// crossdesk: the desktop program.
#include "render/PainBmp.h"
#include "render/SampleAnimations.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"
#include "shell/RuntimeFolder.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char** argv) {
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Folder of everything the program keeps."),
                                     QStringLiteral("DIR"));
    parser.addOption(dataDir);
    {
        // The command line is read before any window system is touched, so
        // --help and a wrong option are answered without a display.
        QCoreApplication reader(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("crossdesk"));
        parser.process(reader);
    }

    cross::providePrivateRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("crossdesk"));

    const QString folder =
        cross::DataFolder::resolve(parser.value(dataDir), QApplication::applicationDirPath());
    if (!cross::DataFolder::init(folder)) {
        QMessageBox::critical(nullptr, QStringLiteral("CrossDesk"),
                              QStringLiteral("Cannot create the data folder %1.").arg(folder));
        return 1;
    }

    // Text bitmaps must match the sign's font metrics; say so when they cannot.
    QString family;
    if (!cross::checkRenderFont(&family))
        qWarning("\"Arial\" resolves to \"%s\", which does not have its metrics: install "
                 "fonts-liberation2 so text items render as on the sign.",
                 qPrintable(family));

    // The program ships no animation files; a new data folder gets the
    // sample set so the preview shows something from the first start.
    if (!QFileInfo::exists(cross::DataFolder::asset(QStringLiteral("video")))) {
        const cross::SampleResult samples =
            cross::generateSampleAnimations(cross::DataFolder::root());
        if (!samples.error.isEmpty())
            qWarning("Sample animations not written: %s", qPrintable(samples.error));
    }

    const cross::IniDocument settings = cross::IniDocument::load(cross::DataFolder::settingsFile());
    cross::Messages::load(cross::currentLanguage());

    QMainWindow window;
    window.setObjectName(QStringLiteral("tpform"));
    window.setWindowTitle(cross::settingText(settings, cross::kSystem, "Caption"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}

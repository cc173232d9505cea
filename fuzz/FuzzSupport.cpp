/*
 * Sets up a libFuzzer process once, then gives each harness a way to clear the data folder and
 * write its input there as a file. LLVMFuzzerInitialize runs initialize before the first input: it
 * makes an offscreen Qt application, silences debug and warning logging, and makes a temporary
 * folder the data folder. dataFolder, resetDataFolder and writeInput all read g_folder, so they
 * need initialize to have run first.
 */
#include "FuzzSupport.h"

#include "settings/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <memory>

namespace crossfuzz {

namespace {
// Null until initialize; it owns the temporary folder that serves as the data folder.
std::unique_ptr<QTemporaryDir> g_folder;
}

void initialize(int* argc, char*** argv) {
    // The platform must be set before the QGuiApplication below is built, because the plugin is
    // chosen at construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The readers log what they refuse; a fuzzer refuses millions.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    new QGuiApplication(*argc, *argv); // alive for the whole run
    g_folder = std::make_unique<QTemporaryDir>();
    cross::DataFolder::init(g_folder->path());
}

QString dataFolder() {
    return g_folder->path();
}

void resetDataFolder() {
    QDir folder(dataFolder());
    for (const QFileInfo& e : folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                   QDir::NoDotAndDotDot)) {
        // tiaoping.ini survives every reset; every other entry goes, hidden ones included.
        if (e.fileName() == QLatin1String("tiaoping.ini"))
            continue;
        // A link to a folder is removed as a link, so removeRecursively never walks into what it
        // points at.
        if (e.isDir() && !e.isSymLink())
            QDir(e.filePath()).removeRecursively();
        else
            QFile::remove(e.filePath());
    }
}

QString writeInput(const QString& name, const QByteArray& content) {
    const QString path = QDir(dataFolder()).filePath(name);
    QFile f(path);
    // Truncate keeps a longer earlier input from leaving its tail behind this one.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
    return path;
}

} // namespace crossfuzz

// libFuzzer calls this once before any input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    crossfuzz::initialize(argc, argv);
    return 0;
}

// The hostile and odd files that found faults, each run through its reader
// with what must happen (README.md says what each file is). Readers of
// databases and archives run as the user meets them, through crossctl.
#include "programs/ProgramCodes.h"
#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"
#include "render/LedData.h"
#include "send/SendHistory.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

using namespace cross;
using crosstest::runCrossctl;

namespace {

QString corpus(const QString& file) {
    return QStringLiteral(CROSSDESK_SOURCE_CORPUS_DIR "/") + file;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// What a command must do with a file: its exit code and a text its output
// (stdout and stderr together) holds.
struct CommandCase {
    const char* file;
    int exitCode;
    const char* says;
};

// A history file copied into a fresh data folder, then listed and shown.
const CommandCase kHistoryCases[] = {
    {"history/trigger.db", 1, "it holds the trigger \"wipe\", which this program did not create"},
    {"history/view.db", 1, "it holds the view \"Recent\""},
    {"history/foreign-columns.db", 1, "is not a history database"},
    {"history/one-byte.db", 0, "was damaged (it is no SQLite database); it is kept as"},
    {"history/text.db", 0, "was damaged"},
    {"history/older.db", 0, "clock            unknown     Mise à l'heure"},
    {"history/exhausted.db", 0, "9223372036854775807  2024-05-02"},
    {"history/control-names.db", 0, "2024-05-03 10:00:00\\x1b[2J"},
    {"history/odd-values.db", 0, "kind \"9\""},
};

// A package unpacked and shown by `upgrade inspect`.
const CommandCase kPackageCases[] = {
    {"package/short-firmware.cross", 1,
     "refused: the firmware file bin/LD0_A.bin has 1 byte, too few to carry its 8-byte header"},
    {"package/no-version.cross", 1,
     "the header of the firmware file bin/LD0_A.bin carries no version"},
    {"package/fifo.cross", 1, "the entry \"bin/pipe\" is a named pipe (FIFO)"},
    {"package/device.cross", 1, "the entry \"bin/tty\" is a device"},
    {"package/link.cross", 1, "the entry \"bin/escape\" is a link"},
    {"package/clash.cross", 1, "cannot create the folder"},
    {"package/long-name.cross", 1, "File name too long"},
    {"package/slip.cross", 1, "leads out of its folder"},
    {"package/absolute.cross", 1, "has an absolute path"},
    {"package/checksum.cross", 1, "damaged package"},
    {"package/not-a-zip.cross", 1, "damaged package"},
    {"package/good.cross", 0, "animation 7 LD0: 1006 bytes, 1 block, StaticFrame 5, MirrorID 200"},
};

// A program file opened as the desktop program opens one.
struct ProgramCase {
    const char* file;
    bool loaded;
    const char* errorOrText; // the error it gives, or the first item's text
};
const ProgramCase kProgramCases[] = {
    {"program/inmode-300.db", false, "field \"inmode\" holds 300, outside 0..255"},
    {"program/stoptime-256.db", false, "field \"stoptime\" holds 256, outside 0..255"},
    {"program/null-text.db", true, "NULL"},
    {"program/older-null-text.db", true, " "},
    {"program/bitmap-path.db", true, "Texte"},
    {"program/not-a-program.db", false, "no table \"program\""},
};

// A text bitmap as the send reads it: LED bytes, or refused.
struct BitmapCase {
    const char* file;
    bool reads;
};
const BitmapCase kBitmapCases[] = {
    {"bitmap/truncated.bmp", false},      {"bitmap/zero-width.bmp", false},
    {"bitmap/huge.bmp", false},           {"bitmap/not-a-bitmap.bmp", false},
    {"bitmap/negative-height.bmp", true},
};

// A settings or translation file: the value a key reads.
struct ValueCase {
    const char* file;
    const char* section;
    const char* key;
    const char* value; // what it reads, "(default)" for the default
};
const ValueCase kValueCases[] = {
    {"settings/long-line.ini", "bright", "bright", "3"},
    {"settings/latin1-crlf.ini", "mode", "mode1", "Arrivée"},
    {"settings/odd-lines.ini", "bright", "bright", "3"},
    {"settings/odd-lines.ini", "bright", "brightauto", "(default)"},
    {"translation/utf16.ini", "Message", "SendingOk", "(default)"},
    {"translation/control-chars.ini", "Message", "SendingOk", "\x1b[2JSent\x07"},
};

void expectCommand(const CommandCase& c, const QStringList& args, const QString& input) {
    crosstest::TempDataFolder data;
    QFile::copy(corpus(QLatin1String(c.file)), data.path(input));
    const auto r = runCrossctl(QStringList{"--data-dir", data.path()} + args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
    EXPECT_TRUE((r.out + r.err).contains(QString::fromUtf8(c.says)))
        << r.out.toStdString() << r.err.toStdString();
}

} // namespace

TEST(Corpus, HistoryDatabases) {
    for (const CommandCase& c : kHistoryCases) {
        SCOPED_TRACE(c.file);
        expectCommand(c, {"history", "list"}, "history.db");
        // Showing or restoring whatever the file holds never crashes.
        crosstest::TempDataFolder data;
        QFile::copy(corpus(QLatin1String(c.file)), data.path("history.db"));
        for (const QStringList& command :
             {QStringList{"history", "show", "1"}, QStringList{"history", "restore", "1"}})
            EXPECT_NE(runCrossctl(QStringList{"--data-dir", data.path()} + command).exitCode, -1)
                << command.join(' ').toStdString();
    }
    // A refused file is left exactly as it was.
    crosstest::TempDataFolder data;
    QFile::copy(corpus("history/trigger.db"), data.path("history.db"));
    QFile(data.path("history.db")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    runCrossctl(
        {"--data-dir", data.path(), "clock", "--port", "/dev/null", "--serial", "LD010-0006"});
    EXPECT_EQ(fileBytes(data.path("history.db")), fileBytes(corpus("history/trigger.db")));
}

TEST(Corpus, UpgradePackages) {
    for (const CommandCase& c : kPackageCases) {
        SCOPED_TRACE(c.file);
        crosstest::TempDataFolder data;
        QFile::copy(corpus(QLatin1String(c.file)), data.path("pkg.cross"));
        const auto r =
            runCrossctl({"--data-dir", data.path(), "upgrade", "inspect", data.path("pkg.cross")});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE((r.out + r.err).contains(QString::fromUtf8(c.says)))
            << r.out.toStdString() << r.err.toStdString();
        // A package refused while unpacking leaves nothing behind.
        const QStringList left =
            QDir(data.path("UpGrade"))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (r.err.contains("damaged package") || r.err.contains("cannot")) {
            EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
        }
        EXPECT_FALSE(QFile::exists("/tmp/crossdesk-evil.bin"));
    }
}

TEST(Corpus, ProgramFiles) {
    for (const ProgramCase& c : kProgramCases) {
        SCOPED_TRACE(c.file);
        crosstest::TempDataFolder data;
        ProgramModel model;
        model.DutyMode = ProgramKind::Normal;
        const LoadResult r = OpenNewDATA(model, corpus(QLatin1String(c.file)));
        EXPECT_EQ(r.loaded, c.loaded) << r.error.toStdString();
        if (c.loaded) {
            EXPECT_EQ(model.item(0).datastring, QString::fromUtf8(c.errorOrText));
        } else {
            EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.errorOrText)))
                << r.error.toStdString();
        }
        // Bitmaps are restored into the program's own folder of the data
        // folder only, whatever the file names.
        for (const ProgramItem& it : model.selected().slot) {
            if (!it.dirstr.isEmpty() && IsTextType(it.nameint)) {
                EXPECT_EQ(QFileInfo(it.dirstr).absolutePath(), model.selected().bitmapFolder)
                    << it.dirstr.toStdString();
                EXPECT_TRUE(it.dirstr.startsWith(data.path("bitmaps/"))) << it.dirstr.toStdString();
            }
        }
    }
}

TEST(Corpus, TextBitmaps) {
    for (const BitmapCase& c : kBitmapCases) {
        SCOPED_TRACE(c.file);
        QString error;
        const auto led = BitmapToLedData(corpus(QLatin1String(c.file)), &error);
        EXPECT_EQ(led.has_value(), c.reads) << error.toStdString();
        if (!c.reads) {
            EXPECT_TRUE(error.contains(QString(c.file).section('/', -1))) << error.toStdString();
        }
    }
}

TEST(Corpus, SettingsAndTranslationFiles) {
    for (const ValueCase& c : kValueCases) {
        SCOPED_TRACE(c.file);
        const IniDocument doc = IniDocument::load(corpus(QLatin1String(c.file)));
        EXPECT_EQ(doc.readString(c.section, c.key, "(default)"), QString::fromUtf8(c.value));
    }
    // A translation file's names reach the history as they are; printing
    // them safely is the printer's job.
    const IniDocument odd = IniDocument::load(corpus("translation/control-chars.ini"));
    EXPECT_EQ(HistoryNamesOf(odd).TimeMenu, "SET\rTIME");
    EXPECT_EQ(HistoryNamesOf(odd).ProgramName, QString("Pro") + QChar(0) + "gram");
}

// Every file of the corpus has its case above.
TEST(Corpus, EveryFileIsRun) {
    QSet<QString> covered;
    for (const CommandCase& c : kHistoryCases)
        covered << c.file;
    for (const CommandCase& c : kPackageCases)
        covered << c.file;
    for (const ProgramCase& c : kProgramCases)
        covered << c.file;
    for (const BitmapCase& c : kBitmapCases)
        covered << c.file;
    for (const ValueCase& c : kValueCases)
        covered << c.file;
    for (const char* reader :
         {"history", "package", "program", "bitmap", "settings", "translation"})
        for (const QString& f : QDir(corpus(reader)).entryList(QDir::Files))
            EXPECT_TRUE(covered.contains(QString(reader) + '/' + f))
                << reader << '/' << f.toStdString();
}

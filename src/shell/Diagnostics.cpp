/*
 * Gathers what a diagnostics file holds and writes it as a ZIP. Each helper in the anonymous
 * namespace turns one source (the versions, the known displays, the newest history entries, a
 * data-folder file) into UTF-8 text, and falls back to a one-line note when that source is empty
 * or cannot be read, so no entry is blank. KeepLastSend stores each send's log and trace in the
 * data folder's logs folder, and DiagnosticsEntries reads them back when the current run has
 * nothing of its own. WriteZip packs the named entries into a temporary file with libzip and
 * commits it over the target.
 */
#include "shell/Diagnostics.h"

#include "history/HistoryDatabase.h"
#include "history/HistoryKindNames.h"
#include "history/HistoryListModel.h"
#include "link/KnownDisplays.h"
#include "link/RunLog.h"
#include "settings/DataFolder.h"
#include "settings/Localization.h"
#include "settings/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <zip.h>

namespace cross {

namespace {

// Subfolder of the data folder for the kept last send; both file paths and KeepLastSend's
// writable-folder check are built on it.
constexpr char kLogsFolder[] = "logs";

QString zipErrorText(zip_error_t* e) {
    return QString::fromLocal8Bit(zip_error_strerror(e));
}

// Deleter for the archive handle: zip_discard drops the archive without writing it, so every early
// return in WriteZip writes nothing.
struct ZipDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};

QByteArray versions(const QString& programVersion) {
    QString text;
    text += QStringLiteral("CrossDesk %1\n").arg(programVersion);
    // qVersion is the Qt library loaded at run time and QT_VERSION_STR the one compiled against;
    // both are listed because they can differ.
    text += QStringLiteral("Qt %1 (built with %2)\n")
                .arg(QLatin1String(qVersion()), QLatin1String(QT_VERSION_STR));
    text += QStringLiteral("System %1, kernel %2 %3, %4\n")
                .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(),
                     QSysInfo::kernelVersion(), QSysInfo::currentCpuArchitecture());
    text += QStringLiteral("libzip %1\n").arg(QLatin1String(zip_libzip_version()));
    text += QStringLiteral("Language %1\n").arg(currentLanguage());
    text += QStringLiteral("Data folder %1\n").arg(DataFolder::root());
    return text.toUtf8();
}

QByteArray displays() {
    QString text;
    // One line per known display: its serial, "using" when its Using flag is set, and its problem
    // in parentheses when there is one.
    for (const KnownDisplay& d : RebuildKnownDisplays()) {
        text += d.serial + (d.Using ? QStringLiteral("  using") : QString());
        if (const QString problem = d.problem(); !problem.isEmpty())
            text += QStringLiteral("  (%1)").arg(problem);
        text += QLatin1Char('\n');
    }
    return text.isEmpty() ? QByteArrayLiteral("no known display\n") : text.toUtf8();
}

QByteArray history() {
    HistoryDatabase db;
    // A failed read becomes the entry's only line, giving the reason.
    const auto rows = db.ShowAllList(kDiagnosticsHistoryEntries);
    if (!rows.ok())
        return QStringLiteral("the history could not be read: %1\n")
            .arg(rows.status.detail)
            .toUtf8();
    const HistoryKindNames names = CurrentHistoryKindNames();
    QString text;
    for (const HistoryListRow& row : rows.value) {
        // Entry line: number, time, kind ID, outcome word and shown name, two spaces apart, then
        // any outcome detail in parentheses; each display's receipt lines follow, indented by four
        // spaces.
        text += QStringLiteral("%1  %2  kind %3  %4  %5")
                    .arg(row.Bianhao)
                    .arg(row.Datatime, row.ID, QLatin1String(sendOutcomeRow(row.outcome).word),
                         ShownEntryName(row, names));
        if (!row.outcomeDetail.isEmpty())
            text += QStringLiteral(" (%1)").arg(row.outcomeDetail);
        text += QLatin1Char('\n');
        for (const QString& line : ReceiptLines(db.GetDisplayResults(row.Bianhao).value))
            text += QStringLiteral("    ") + line + QLatin1Char('\n');
    }
    return text.isEmpty() ? QByteArrayLiteral("the history is empty\n") : text.toUtf8();
}

// A missing or unreadable file yields the note `none` plus a newline; a readable empty file yields
// empty bytes.
QByteArray fileOr(const QString& path, const char* none) {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        return f.readAll();
    return QByteArray(none) + '\n';
}

} // namespace

QString LastSendLogFile() {
    return DataFolder::path(QStringLiteral("%1/last-send-log.txt").arg(QLatin1String(kLogsFolder)));
}

QString LastSendTraceFile() {
    return DataFolder::path(
        QStringLiteral("%1/last-send-trace.txt").arg(QLatin1String(kLogsFolder)));
}

QString KeepLastSend(const QString& log, const QStringList& trace) {
    QString error;
    // writableFolder returns an empty path on failure and fills `error`, which is then returned as
    // the reason.
    if (DataFolder::writableFolder(QLatin1String(kLogsFolder), &error).isEmpty())
        return error;
    error = writeWholeFile(LastSendLogFile(), log.toUtf8());
    // The trace is written only when the log was; its lines are joined with newlines and end with
    // one.
    if (error.isEmpty())
        error =
            writeWholeFile(LastSendTraceFile(), (trace.join(QLatin1Char('\n')) + '\n').toUtf8());
    return error;
}

QList<QPair<QString, QByteArray>> DiagnosticsEntries(const QString& programVersion,
                                                     const RunLog* runLog,
                                                     const QStringList& lastSendTrace) {
    QList<QPair<QString, QByteArray>> entries;
    entries.append({QLatin1String(kDiagnosticsVersions), versions(programVersion)});
    entries.append({QLatin1String(kDiagnosticsSettings),
                    fileOr(DataFolder::settingsFile(), "no settings file")});
    entries.append({QLatin1String(kDiagnosticsDisplays), displays()});
    entries.append({QLatin1String(kDiagnosticsHistory), history()});
    // This run's own log is used when it has any line; otherwise the copy kept by the last send,
    // or a note that nothing was sent.
    entries.append({QLatin1String(kDiagnosticsRunLog),
                    runLog && !runLog->lines().empty()
                        ? runLog->text(true).toUtf8()
                        : fileOr(LastSendLogFile(), "nothing was sent yet")});
    entries.append({QLatin1String(kDiagnosticsTrace),
                    !lastSendTrace.isEmpty()
                        ? (lastSendTrace.join(QLatin1Char('\n')) + '\n').toUtf8()
                        : fileOr(LastSendTraceFile(), "nothing was sent yet")});
    return entries;
}

QString WriteZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries) {
    const auto failed = [&path](const QString& why) {
        return MessageText("DiagnosticsNotSaved").arg(QDir::toNativeSeparators(path), why);
    };
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        return failed(MessageText("FolderMissing").arg(target.absolutePath()));
    if (target.isDir())
        return failed(MessageText("IsAFolder"));
    const QString temporary = temporaryPathBeside(path);
    int code = 0;
    // ZIP_EXCL makes the open fail when the temporary path already exists, rather than adding to
    // an old file.
    std::unique_ptr<zip_t, ZipDiscard> zip(
        zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_EXCL, &code));
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        const QString why = zipErrorText(&e);
        zip_error_fini(&e);
        return failed(why);
    }
    for (const auto& [name, bytes] : entries) {
        // libzip reads the buffer when the archive is closed: it copies it.
        void* copy = malloc(size_t(std::max<qsizetype>(bytes.size(), 1)));
        memcpy(copy, bytes.constData(), size_t(bytes.size()));
        zip_source_t* source = zip_source_buffer(zip.get(), copy, zip_uint64_t(bytes.size()), 1);
        if (!source) {
            // The source was never made, so the copy is still this code's to free.
            free(copy);
            return failed(zipErrorText(zip_get_error(zip.get())));
        }
        // ZIP_FL_OVERWRITE lets a repeated entry name replace the earlier entry instead of
        // failing.
        if (zip_file_add(zip.get(), name.toUtf8().constData(), source,
                         ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // The archive did not take the source, so it is freed here, together with the copy it
            // owns.
            zip_source_free(source);
            return failed(zipErrorText(zip_get_error(zip.get())));
        }
    }
    // On failure zip_close leaves the archive open; the unique pointer still owns it and discards
    // it on return, and the temporary file is removed.
    if (zip_close(zip.get()) != 0) {
        const QString why = zipErrorText(zip_get_error(zip.get()));
        QFile::remove(temporary);
        return failed(why);
    }
    // A successful zip_close has already freed the archive, so the pointer is released to keep the
    // deleter from using it again.
    zip.release();
    if (const QString error = commitTemporaryFile(temporary, path); !error.isEmpty())
        return failed(error);
    return {};
}

} // namespace cross

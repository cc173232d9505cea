/*
 * Drives the upgrade of the listed displays in three steps that the caller runs in order.
 * ReadVersions labels each row with the display's version, OpenPackage extracts a package and
 * labels each row with the package's firmware version, and Transfer sends firmware and then
 * animations to each row whose package version is not older. A Running guard on m_running makes
 * every step refuse to start while another one is running. The rows, the package folder and the
 * single block buffer are shared state; because animation sending reloads the buffer, Transfer
 * reloads the firmware for each row right before sending it.
 */
#include "upgrade/UpgradeSession.h"

#include "link/CommandCatalogue.h"
#include "link/SignLink.h"
#include "link/Waiter.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "upgrade/PackageLayout.h"
#include "upgrade/UpgradeExchanges.h"
#include "upgrade/UpgradeLog.h"
#include "upgrade/UpgradePackage.h"
#include "upgrade/UpgradeVersions.h"

#include <QDir>

namespace cross {

namespace {

// The upgrade speaks English by design; the language the windows are
// translated into may say it otherwise in section `Upgrade` of its file.
QString upgradeText(const char* key, const char* english) {
    // With no language set, or no text for the key in its file, the English text is used.
    const QString language = Messages::language();
    const QString text =
        language.isEmpty()
            ? QString()
            : translationFile(language).readString(QStringLiteral("Upgrade"), QLatin1String(key));
    return text.isEmpty() ? QString::fromUtf8(english) : text;
}

constexpr int kModelLength = 3;

// The first three characters of a serial name its model, which picks the firmware file and the
// animations.
QString model(const QString& serial) {
    return serial.left(kModelLength);
}
} // namespace

// Marks a step as running for its whole length.
class UpgradeSession::Running {
  public:
    // Only the guard that found the flag clear owns it; a nested guard sees the flag set, reports
    // owned() false, and leaves clearing it to the outer guard.
    explicit Running(bool& flag) : m_flag(flag), m_owned(!flag) { m_flag = true; }
    ~Running() {
        if (m_owned)
            m_flag = false;
    }
    bool owned() const { return m_owned; }

  private:
    bool& m_flag;
    bool m_owned;
};

UpgradeSession::UpgradeSession(SignLink& link, UpgradeObserver* observer)
    : m_link(link), m_observer(observer ? observer : &m_silent) {}

// Every row starts with only its serial, so earlier versions, labels and errors are dropped.
void UpgradeSession::Reset(const QStringList& serials) {
    m_handOver = {};
    m_rows.clear();
    for (const QString& s : serials) {
        UpgradeRow row;
        row.serial = s;
        m_rows.append(row);
    }
    m_packageName.clear();
    m_packageFolder.clear();
}

void UpgradeSession::progress(int percent) {
    // The value is clamped, so the observer only ever sees 0 to 100 whatever the caller's
    // arithmetic gives.
    m_observer->progress(qBound(0, percent, 100));
}

bool UpgradeSession::ReadVersions() {
    Running running(m_running);
    if (!running.owned())
        return false;
    bool answered = false;
    for (int i = 0; i < m_rows.size(); ++i) {
        UpgradeRow& row = m_rows[i];
        const LinkResult r = ReadDisplayVersion(m_link, row.serial.toLatin1());
        // Earlier results are cleared first, so a display that stops answering shows empty cells
        // rather than old values.
        row.version.clear();
        row.upgrade.clear();
        row.displayVersion = r.version.value_or(QString());
        row.queryError = r.ok() ? QString() : r.detail;
        // A display that answers version 0 gets no label.
        if (r.ok() && r.versionValue.value_or(0) != 0) {
            row.version = VersionLabel(row.serial, *r.versionValue);
            answered = true;
        }
        qCDebug(lcUpgrade) << row.serial << "version" << row.displayVersion << row.version
                           << row.queryError;
        m_observer->rowChanged(i);
    }
    // Empty cells alone would not say why nothing can be upgraded.
    if (!answered && !m_rows.isEmpty() && !m_rows.first().queryError.isEmpty())
        message(upgradeText("NoAnswer", "NO DISPLAY ANSWERED: %1").arg(m_rows.first().queryError));
    return answered;
}

// Each call that finds a file replaces the buffer's contents, so the buffer holds the firmware of
// the last model asked for.
double UpgradeSession::PackageVersion(const QString& modelPrefix, QString* file, QString* problem) {
    problem->clear();
    *file = FirmwareFileFor(m_packageFolder, modelPrefix);
    if (file->isEmpty())
        return 0;
    m_buffer.Load(*file, kFirmwareBlockBytes);
    *problem = FirmwareFileProblem(QDir(m_packageFolder).relativeFilePath(*file),
                                   m_buffer.head(kFirmwareHeaderBytes), m_buffer.totalSize());
    if (!problem->isEmpty()) {
        // A file that cannot be sent leaves the buffer empty, so nothing refused stays loaded to
        // be sent.
        m_buffer.clear();
        return 0;
    }
    return FirmwareHeaderVersion(m_buffer.head(kFirmwareHeaderBytes));
}

bool UpgradeSession::OpenPackage(const QString& packagePath) {
    Running running(m_running);
    if (!running.owned())
        return false;
    // The old package and every row's package label are cleared first, so a refused package leaves
    // no row marked as upgradable.
    m_packageName.clear();
    m_packageFolder.clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        m_rows[i].upgrade.clear();
        m_observer->rowChanged(i);
    }
    // An empty name means the path is not taken as a package, and nothing is extracted.
    const QString name = PackageName(packagePath);
    if (name.isEmpty()) {
        message(upgradeText("NotPackage", "\"%1\" IS NOT AN UPGRADE PACKAGE.").arg(packagePath));
        return false;
    }
    const QString folder = PackageFolder(name);
    const ExtractResult x = ExtractPackage(packagePath, folder);
    // On failure m_packageFolder stays empty, so a later Transfer answers NoPackage.
    if (!x.ok) {
        qCDebug(lcUpgrade) << "package" << packagePath << "refused:" << x.error;
        message(upgradeText("Unusable", "THE PACKAGE %1 CANNOT BE USED: %2").arg(name, x.error));
        return false;
    }
    m_packageName = name;
    m_packageFolder = folder;
    QStringList refusedFiles;
    for (int i = 0; i < m_rows.size(); ++i) {
        UpgradeRow& row = m_rows[i];
        row.packageVersion =
            PackageVersion(model(row.serial), &row.firmwareFile, &row.firmwareError);
        // A firmware that cannot be sent gets no label, so it is never chosen.
        row.upgrade =
            row.firmwareError.isEmpty() ? VersionLabel(row.serial, row.packageVersion) : QString();
        // Rows of one model share a firmware file; refusedFiles makes each refused file reported
        // once rather than once per row.
        if (!row.firmwareError.isEmpty() && !refusedFiles.contains(row.firmwareFile)) {
            refusedFiles << row.firmwareFile;
            message(upgradeText("FirmwareNotSent", "THE FIRMWARE IS NOT SENT: %1.")
                        .arg(row.firmwareError));
        }
        m_observer->rowChanged(i);
    }
    return true;
}

// Sends whatever the block buffer holds, so the caller must have loaded the firmware just before.
bool UpgradeSession::sendFirmware(const QByteArray& address, int row, int share) {
    const int blocks = m_buffer.count();
    bool ok = m_link.ServiceExchange(ServiceStartFrame(address), svc::Start).ok();
    // ok ends the loop at the first failed block; a failed start frame means no block is sent.
    for (int k = 0; ok && k < blocks; ++k) {
        // Firmware fills the first half of the row's slot of 2*share, reported before each block.
        // Example: two rows give share 25; with 4 blocks, row 1 reports 56, 62, 68 and 75.
        progress(int(qint64(share) * (k + 1) / blocks) + 2 * share * row);
        ok = WithBlockAttempts([&] {
                 return SendFirmwareBlock(m_link, address, m_buffer, k,
                                          [this](const QString& l) { m_observer->logLine(l); });
             }).ok();
    }
    // The sign leaves its transfer mode only on 0xE3, so it goes out even
    // after a failure.
    m_link.ServiceExchange(ServiceEndFrame(address), svc::End);
    return ok;
}

TransferOutcome UpgradeSession::sendAnimations(const QByteArray& address, int row, int share) {
    // The folder count, not the number of animations sent, is the progress denominator.
    const int folders = AnimationFolderCount(m_packageFolder);
    QStringList skipped;
    const QList<AnimationEntry> animations =
        AnimationsFor(m_packageFolder, model(QString::fromLatin1(address)), &skipped);
    // Folders whose names are not numbers come back in skipped and are only logged.
    for (const QString& s : skipped) {
        qCDebug(lcUpgrade) << "animation folder" << s << "skipped: its name is not a number";
        m_observer->logLine(QStringLiteral("AnimData/%1 skipped: not an animation number").arg(s));
    }
    int sent = 0;
    for (const AnimationEntry& a : animations) {
        // An empty or unreadable animation is reported and skipped; the rest still go out.
        if (!m_buffer.Load(a.file, kAnimationBlockBytes) || m_buffer.isEmpty()) {
            message(upgradeText("EmptyAnimation",
                                "THE ANIMATION %1 OF THE PACKAGE IS EMPTY OR UNREADABLE; IT IS NOT "
                                "SENT.")
                        .arg(a.number));
            continue;
        }
        // Each animation's own config supplies the mirror and static-frame settings sent with its
        // blocks.
        m_animationConfig.LoadFromFile(a.config);
        ++sent;
        const int blocks = m_buffer.count();
        for (int k = 0; k < blocks; ++k) {
            // Animations fill the second half of the row's slot, starting at (2*row+1)*share.
            // Example: with share 25, row 0 and 2 folders of 2 blocks each, the first animation
            // reports 31 and 37, and the second reports 37 and 50.
            progress(int(qint64(share) * sent * (k + 1) / (qint64(folders) * blocks)) +
                     (2 * row + 1) * share);
            const bool ok = WithBlockAttempts([&] {
                                return SendAnimationBlock(m_link, address, m_buffer, k, a.number,
                                                          m_animationConfig.FsettingMirrorID,
                                                          m_animationConfig.FsettingStaticFrame);
                            }).ok();
            // One failed block ends the whole transfer, including the rows after this one.
            if (!ok)
                return TransferOutcome::AnimationFailed;
        }
    }
    return TransferOutcome::Complete;
}

TransferOutcome UpgradeSession::Transfer() {
    Running running(m_running);
    if (!running.owned())
        return TransferOutcome::Busy;
    if (m_rows.isEmpty()) {
        message(upgradeText("NoDisplay", upgrademsg::kNoDisplay));
        return TransferOutcome::NoDisplay;
    }
    if (m_packageFolder.isEmpty()) {
        message(upgradeText("NoPackage", upgrademsg::kNoPackage));
        return TransferOutcome::NoPackage;
    }
    const int rowCount = int(m_rows.size());
    // Each row gets a slot of 2*share percent, half for firmware and half for animations; with 3
    // rows, share is 16 and each slot is 32.
    const int share = (100 / rowCount) / 2;
    int upgraded = 0;
    int refused = 0;
    for (int r = 0; r < rowCount; ++r) {
        const UpgradeRow row = m_rows[r];
        // A display with a known version whose firmware file was refused counts toward Refused;
        // one with no version does not.
        if (!row.version.isEmpty() && !row.firmwareError.isEmpty()) {
            ++refused;
            progress((r + 2) * share);
            continue;
        }
        // Equal versions are sent again.
        if (row.version.isEmpty() || row.upgrade.isEmpty() ||
            ComparableVersion(row.upgrade) < ComparableVersion(row.version)) {
            progress((r + 2) * share);
            continue;
        }
        // The firmware comes from the file of the model as listed (GB3), the
        // frames and animations go to the model it answers as (GB1).
        QString file;
        QString problem;
        // Reloads the row's firmware into the buffer, since OpenPackage's later rows or the
        // previous row's animations have replaced it.
        PackageVersion(model(row.serial), &file, &problem);
        if (!problem.isEmpty()) {
            message(upgradeText("NotUpgraded", "%1 IS NOT UPGRADED: %2.").arg(row.serial, problem));
            ++refused;
            progress((r + 2) * share);
            continue;
        }
        // An empty file name means the package has no firmware for this model; the buffer then
        // still holds earlier content, which must not be sent.
        if (file.isEmpty() || m_buffer.isEmpty()) {
            message(
                upgradeText("NoFirmware", "THE PACKAGE HAS NO FIRMWARE FOR %1; IT IS NOT UPGRADED.")
                    .arg(row.serial));
            progress((r + 2) * share);
            continue;
        }
        ++upgraded;
        const QByteArray address = ServiceAddress(row.serial.toLatin1());
        qCDebug(lcUpgrade) << "upgrading" << row.serial << "as" << address << "from" << file;
        // A firmware failure stops every remaining row.
        if (!sendFirmware(address, r, share)) {
            progress(100);
            message(upgradeText("Failed", upgrademsg::kFailed));
            return TransferOutcome::Failed;
        }
        progress(share + 2 * share * r);
        PumpWait(m_link.waiter(), kAfterFirmwareMs);
        if (sendAnimations(address, r, share) == TransferOutcome::AnimationFailed) {
            message(upgradeText("AnimationFailed", upgrademsg::kAnimationFailed));
            progress(100);
            return TransferOutcome::AnimationFailed;
        }
        PumpWait(m_link.waiter(), kAfterAnimationsMs);
        progress(100);
    }
    // Nothing sent but at least one refusal gives Refused; nothing sent and no refusal gives
    // Latest.
    if (upgraded == 0 && refused > 0) {
        message(upgradeText("NothingSent", upgrademsg::kNothingSent));
        return TransferOutcome::Refused;
    }
    if (upgraded == 0) {
        message(upgradeText("Latest", upgrademsg::kLatest));
        return TransferOutcome::Latest;
    }
    // A setting read from the package folder decides whether the program must close so the upgrade
    // can continue.
    const bool willUpdate = ReadWillUpdate(m_packageFolder);
    progress(100);
    if (!willUpdate) {
        message(upgradeText("Complete", upgrademsg::kComplete));
        return TransferOutcome::Complete;
    }
    message(upgradeText("CloseToContinue", upgrademsg::kCloseToContinue));
    // The hand-over is filled in before endApplication so the observer can read it there.
    m_handOver.Param = m_packageName;
    m_handOver.UpGradeRestar = true;
    m_observer->endApplication();
    return TransferOutcome::CloseForUpgrade;
}

} // namespace cross

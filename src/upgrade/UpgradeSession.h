#pragma once

#include "upgrade/AnimationConfig.h"
#include "upgrade/BlockBuffer.h"
#include "upgrade/UpgradeHandOver.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace cross {

class SignLink;

// The user's messages of an upgrade, as the message boxes show them.
namespace upgrademsg {
inline constexpr char kFailed[] = "UPGRADE FAILED. PLEASE TRY AGAIN!";
inline constexpr char kAnimationFailed[] = "UPGRADE ANIMATION FAILED. PLEASE TRY AGAIN!";
inline constexpr char kLatest[] = "THE CURRENT VERSION IS THE LATEST VERSION . ";
inline constexpr char kCloseToContinue[] =
    "TO TURN OFF THE SOFTWARE IN ORDER TO CONTINUE THE UPGRADE.";
inline constexpr char kComplete[] = "THE UPGRADE IS COMPLETE!";
inline constexpr char kNoDisplay[] = "THERE IS NO DISPLAY TO UPGRADE.";
inline constexpr char kNoPackage[] = "CHOOSE AN UPGRADE PACKAGE FIRST.";
inline constexpr char kNothingSent[] =
    "NOTHING WAS UPGRADED: THE PACKAGE'S FIRMWARE FOR THESE DISPLAYS CANNOT BE SENT.";
} // namespace upgrademsg

// The pauses that give the sign time to take in what it was sent.
inline constexpr int kAfterFirmwareMs = 5000;
inline constexpr int kAfterAnimationsMs = 7000;

// One row of the version list.
struct UpgradeRow {
    QString serial;         // "CROSS"
    QString version;        // "VERSION": label of the display's version; empty when unknown
    QString upgrade;        // "UPGRADE": label of the package's version for it
    QString displayVersion; // the version the display answered, such as "161008.5"
    QString queryError;     // why the version query failed, if it did
    double packageVersion = 0;
    QString firmwareFile;  // the package's firmware file for the row's model
    QString firmwareError; // why that file cannot be sent (the row is not upgraded)
};

// What an upgrade tells the user. The upgrade window shows it; the command
// line prints it.
class UpgradeObserver {
  public:
    virtual ~UpgradeObserver() = default;
    virtual void progress(int percent) { (void)percent; }
    // A message box.
    virtual void message(const QString& text) { (void)text; }
    // A line of the diagnostic log view (one per 0xE2 frame).
    virtual void logLine(const QString& line) { (void)line; }
    virtual void rowChanged(int row) { (void)row; }
    // The package asks for the program to close; the hand-over is set.
    virtual void endApplication() {}
};

enum class TransferOutcome {
    NoDisplay,       // no rows
    NoPackage,       // no package opened
    Busy,            // a transfer or query is already running
    Latest,          // no display needed it
    Complete,        // sent
    CloseForUpgrade, // sent; the program must close for the external upgrade
    Failed,          // firmware: start or a block failed
    AnimationFailed, // an animation block failed
    Refused,         // nothing sent: the firmware files of the displays cannot be sent
};

// The upgrade: read the displays' versions, open a package, send the
// firmware and animations block by block to every display that needs them.
// Every wait goes through the link's waiter. One step runs at a time.
class UpgradeSession {
  public:
    explicit UpgradeSession(SignLink& link, UpgradeObserver* observer = nullptr);

    void setObserver(UpgradeObserver* observer) { m_observer = observer ? observer : &m_silent; }
    SignLink& link() { return m_link; }

    // Showing the window: the hand-over cleared, one row per serial, no
    // package.
    void Reset(const QStringList& serials);
    const QList<UpgradeRow>& rows() const { return m_rows; }

    // Step 1: the version of every row. Returns whether a display answered;
    // when none did, the first display's failure is reported.
    bool ReadVersions();
    // Step 2: extracts the package into "UpGrade/<name>" and labels every
    // row with the package's version for its model. A refused package
    // clears the package and is reported with its reason.
    bool OpenPackage(const QString& packagePath);
    const QString& packageName() const { return m_packageName; }
    const QString& packageFolder() const { return m_packageFolder; }
    // Step 3: the transfer to every row that needs it.
    TransferOutcome Transfer();

    bool running() const { return m_running; }
    const UpgradeHandOver& handOver() const { return m_handOver; }
    // The block buffer: the last file loaded.
    const BlockBuffer& buffer() const { return m_buffer; }

  private:
    class Running;
    // PackageVersion: loads the model's firmware into the buffer and returns
    // its version; 0, buffer untouched, when the package has none; 0, buffer
    // empty, when the file cannot be sent (`problem` says why).
    double PackageVersion(const QString& model, QString* file, QString* problem);
    bool sendFirmware(const QByteArray& address, int row, int share);
    TransferOutcome sendAnimations(const QByteArray& address, int row, int share);
    void progress(int percent);
    void message(const QString& text) { m_observer->message(text); }

    SignLink& m_link;
    UpgradeObserver* m_observer;
    UpgradeObserver m_silent;
    QList<UpgradeRow> m_rows;
    QString m_packageName;
    QString m_packageFolder;
    BlockBuffer m_buffer;
    AnimationConfig m_animationConfig;
    UpgradeHandOver m_handOver;
    bool m_running = false;
};

} // namespace cross

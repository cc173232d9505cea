#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string_view>

namespace cross {

// Why a serial device could not be opened, as far as the file system tells.
// On Linux the usual reason is that the user is not in the group that owns
// the device (mostly "dialout").
enum class DeviceProblem {
    Unknown,      // the device is there and usable by this user: busy, say
    Missing,      // no such device (unplugged, wrong name, no device given)
    NoPermission, // the device exists but this user may not read and write it
};

// What a user who may not open the device does about it.
enum class AccessRemedy {
    None,        // not a matter of rights
    Replug,      // the transmitter rule is installed: plug the transmitter in again
    Relogin,     // the account joined the owning group after this session began
    JoinGroup,   // join the owning group (or install the package with the rule)
    InstallRule, // the owning group may not open it either: install the rule
};

struct DeviceDiagnosis {
    DeviceProblem problem = DeviceProblem::Unknown;
    QString device; // full path
    QString group;  // the group that owns the device
    AccessRemedy remedy = AccessRemedy::None;
};

// What the system tells about one device and the user who wants to open it.
struct DeviceFacts {
    bool exists = false;
    bool openable = true;        // this process may read and write it now
    QString group;               // the owning group's name (its number when it has none)
    bool groupMayOpen = true;    // the owning group may read and write it
    bool accountInGroup = false; // the user's account belongs to that group
    bool sessionInGroup = false; // this process already has the group
    bool ruleInstalled = false;  // the transmitter's udev rule is installed
};

// The udev rule the package installs: it gives the user logged in at the
// computer the transmitter's port ("uaccess"), without the "dialout" group.
inline constexpr char kTransmitterRuleName[] = "70-crossdesk-transmitter.rules";
// The folders udev reads its rules from.
QStringList UdevRuleFolders();
bool TransmitterRuleInstalled(const QStringList& folders = UdevRuleFolders());

// The full path of the device the port opens (a bare name is taken under
// "/dev"); empty for an empty name.
QString DevicePath(const QString& device);

// Judges the facts: the problem and, for a device this user may not open,
// what to do.
DeviceDiagnosis DiagnoseDevice(const QString& device, const DeviceFacts& facts);
// Reads the facts of the device, its group and the user's account.
DeviceFacts ReadDeviceFacts(const QString& path);
// Looks at the device the port opens.
DeviceDiagnosis DiagnoseDevice(const QString& device);

// What to tell a user who may not open the device: what is wrong and what
// to do, from the messages `text` gives by key (the translation of the
// user's language); empty when the diagnosis is not about rights.
QString AccessAdvice(const DeviceDiagnosis& d,
                     const std::function<QString(std::string_view key)>& text);

} // namespace cross

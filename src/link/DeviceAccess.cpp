#include "link/DeviceAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace cross {

namespace {

// The message that says what to do, per remedy; %1 is the device, %2 its
// group.
struct RemedyMessage {
    AccessRemedy remedy;
    std::string_view key;
};
constexpr std::array kRemedyMessages{
    RemedyMessage{AccessRemedy::Replug, "PortRightsReplug"},
    RemedyMessage{AccessRemedy::Relogin, "PortRightsRelogin"},
    RemedyMessage{AccessRemedy::JoinGroup, "PortRightsGroup"},
    RemedyMessage{AccessRemedy::InstallRule, "PortRightsRule"},
};
// What is wrong, before the remedy.
constexpr std::string_view kNoRightsKey = "PortNoRights";

// Whether this process has the group, as its own or a supplementary one.
bool sessionHasGroup(gid_t gid) {
    if (::getegid() == gid || ::getgid() == gid)
        return true;
    const int n = ::getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    const int got = ::getgroups(n, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[size_t(i)] == gid)
            return true;
    return false;
}

// Whether the user's account belongs to the group as the group database has
// it now: a change made after this session began shows here, not in the
// process.
bool accountHasGroup(gid_t gid) {
    const passwd* pw = ::getpwuid(::getuid());
    if (!pw)
        return false;
    if (pw->pw_gid == gid)
        return true;
    int n = 64;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    if (::getgrouplist(pw->pw_name, pw->pw_gid, groups.data(), &n) < 0) {
        groups.resize(size_t(n));
        if (::getgrouplist(pw->pw_name, pw->pw_gid, groups.data(), &n) < 0)
            return false;
    }
    for (int i = 0; i < n; ++i)
        if (groups[size_t(i)] == gid)
            return true;
    return false;
}

} // namespace

QStringList UdevRuleFolders() {
    return {QStringLiteral("/etc/udev/rules.d"), QStringLiteral("/run/udev/rules.d"),
            QStringLiteral("/usr/lib/udev/rules.d"), QStringLiteral("/lib/udev/rules.d"),
            QStringLiteral("/usr/local/lib/udev/rules.d")};
}

bool TransmitterRuleInstalled(const QStringList& folders) {
    for (const QString& folder : folders)
        if (QFileInfo::exists(QDir(folder).filePath(QLatin1String(kTransmitterRuleName))))
            return true;
    return false;
}

QString DevicePath(const QString& device) {
    if (device.isEmpty())
        return {};
    return QFileInfo(device).isAbsolute() ? device : QStringLiteral("/dev/") + device;
}

DeviceDiagnosis DiagnoseDevice(const QString& device, const DeviceFacts& facts) {
    DeviceDiagnosis d;
    d.device = DevicePath(device);
    if (d.device.isEmpty() || !facts.exists) {
        d.problem = DeviceProblem::Missing;
        return d;
    }
    d.group = facts.group;
    if (facts.openable)
        return d;
    d.problem = DeviceProblem::NoPermission;
    if (facts.groupMayOpen && facts.accountInGroup && !facts.sessionInGroup)
        d.remedy = AccessRemedy::Relogin;
    else if (facts.ruleInstalled)
        d.remedy = AccessRemedy::Replug;
    else if (facts.groupMayOpen)
        d.remedy = AccessRemedy::JoinGroup;
    else
        d.remedy = AccessRemedy::InstallRule;
    return d;
}

DeviceFacts ReadDeviceFacts(const QString& path) {
    DeviceFacts f;
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (path.isEmpty() || ::stat(name.constData(), &st) != 0)
        return f;
    f.exists = true;
    const group* gr = ::getgrgid(st.st_gid);
    f.group = gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(st.st_gid);
    // access() answers for the real user, with every group and access
    // control entry (the rule's "uaccess" works through one).
    f.openable = ::access(name.constData(), R_OK | W_OK) == 0 || errno != EACCES;
    f.groupMayOpen = (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
    f.accountInGroup = accountHasGroup(st.st_gid);
    f.sessionInGroup = sessionHasGroup(st.st_gid);
    f.ruleInstalled = TransmitterRuleInstalled();
    return f;
}

DeviceDiagnosis DiagnoseDevice(const QString& device) {
    return DiagnoseDevice(device, ReadDeviceFacts(DevicePath(device)));
}

QString AccessAdvice(const DeviceDiagnosis& d,
                     const std::function<QString(std::string_view key)>& text) {
    if (d.problem != DeviceProblem::NoPermission)
        return {};
    QString advice = text(kNoRightsKey);
    for (const RemedyMessage& m : kRemedyMessages)
        if (m.remedy == d.remedy)
            advice += QLatin1Char(' ') + text(m.key);
    // Replaced one by one: a text may name the group without the device.
    return advice.trimmed()
        .replace(QLatin1String("%1"), d.device)
        .replace(QLatin1String("%2"), d.group);
}

} // namespace cross

// Why a port cannot be opened and what the user does about it: the judgement
// over the facts, the advice in every shipped language, and the facts of a
// real file.
#include "link/DeviceAccess.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "support/TempDataFolder.h"

#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace cross;

namespace {

TEST(DeviceAccess, TheRemedyFollowsTheFacts) {
    struct Case {
        const char* what;
        DeviceFacts facts;
        DeviceProblem problem;
        AccessRemedy remedy;
    };
    // The base case: the device exists and cannot be opened, its group is dialout, and every other
    // flag keeps its default.
    DeviceFacts locked;
    locked.exists = true;
    locked.openable = false;
    locked.group = "dialout";
    // Copies the base facts and applies one change, so each case differs from the base only in the
    // flags it sets.
    const auto with = [&](auto change) {
        DeviceFacts f = locked;
        change(f);
        return f;
    };
    // The remedy ranks these facts in order: openable means no remedy; otherwise being in the
    // group already means Relogin; an installed rule means Replug; and if neither holds, the
    // remedy is JoinGroup. When the group itself has no rights, Relogin is never chosen, and the
    // remedy is Replug with the rule or InstallRule without it.
    const Case cases[] = {
        {"missing", DeviceFacts{}, DeviceProblem::Missing, AccessRemedy::None},
        {"openable", with([](DeviceFacts& f) { f.openable = true; }), DeviceProblem::Unknown,
         AccessRemedy::None},
        {"not in the group", locked, DeviceProblem::NoPermission, AccessRemedy::JoinGroup},
        {"joined after the session began", with([](DeviceFacts& f) { f.accountInGroup = true; }),
         DeviceProblem::NoPermission, AccessRemedy::Relogin},
        {"the rule is installed", with([](DeviceFacts& f) { f.ruleInstalled = true; }),
         DeviceProblem::NoPermission, AccessRemedy::Replug},
        {"joined, and the rule is installed",
         with([](DeviceFacts& f) { f.accountInGroup = f.ruleInstalled = true; }),
         DeviceProblem::NoPermission, AccessRemedy::Relogin},
        // The group itself may not open it: joining it does not help.
        {"a group without rights", with([](DeviceFacts& f) {
             f.accountInGroup = f.ruleInstalled = true;
             f.groupMayOpen = false;
         }),
         DeviceProblem::NoPermission, AccessRemedy::Replug},
        {"a group without rights, no rule", with([](DeviceFacts& f) { f.groupMayOpen = false; }),
         DeviceProblem::NoPermission, AccessRemedy::InstallRule},
    };
    for (const Case& c : cases) {
        const DeviceDiagnosis d = DiagnoseDevice(QStringLiteral("ttyUSB0"), c.facts);
        EXPECT_EQ(d.problem, c.problem) << c.what;
        EXPECT_EQ(d.remedy, c.remedy) << c.what;
        // A bare device name always comes back with /dev/ in front of it.
        EXPECT_EQ(d.device, "/dev/ttyUSB0") << c.what;
    }
    // An empty device name counts as missing, even when the facts say it exists.
    EXPECT_EQ(DiagnoseDevice(QString(), locked).problem, DeviceProblem::Missing);
}

// Every shipped language says what is wrong and what to do, naming the
// device and the group, with nothing left unreplaced.
TEST(DeviceAccess, TheAdviceIsInEveryShippedLanguage) {
    crosstest::TempDataFolder data;
    struct Remedy {
        AccessRemedy remedy;
        // A null command means the advice for this remedy is not checked for a command.
        const char* command; // what the user types, if anything
    };
    const Remedy remedies[] = {{AccessRemedy::JoinGroup, "sudo usermod -aG dialout $USER"},
                               {AccessRemedy::Replug, "sudo usermod -aG dialout $USER"},
                               {AccessRemedy::Relogin, nullptr},
                               {AccessRemedy::InstallRule, nullptr}};
    for (const char* name : {"ENGLISH", "FRANCAIS", "NEDERLANDS", "ITALIANO"}) {
        const QString language = QLatin1String(name);
        // Each language's translation file is read once, and its messages are looked up by key
        // through messageIn.
        const IniDocument file = translationFile(language);
        for (const Remedy& r : remedies) {
            const DeviceDiagnosis d{DeviceProblem::NoPermission, "/dev/ttyUSB3", "dialout",
                                    r.remedy};
            const QString advice =
                AccessAdvice(d, [&](std::string_view key) { return messageIn(file, key); });
            const std::string what = language.toStdString() + " " + advice.toStdString();
            EXPECT_TRUE(advice.contains("/dev/ttyUSB3")) << what;
            // The rule-install advice does not have to name the group.
            if (r.remedy != AccessRemedy::InstallRule) {
                EXPECT_TRUE(advice.contains("dialout")) << what;
            }
            EXPECT_TRUE(advice.contains(". ")) << what; // what is wrong, then what to do
            // A '%' left in the text would mean a placeholder was never replaced.
            EXPECT_FALSE(advice.contains('%')) << what;
            if (r.command) {
                EXPECT_TRUE(advice.contains(r.command)) << what;
            }
        }
        EXPECT_FALSE(messageIn(file, "PortNoAccess").isEmpty()) << language.toStdString();
    }
    // Not a matter of rights: nothing to say.
    DeviceDiagnosis missing;
    missing.problem = DeviceProblem::Missing;
    missing.device = "/dev/ttyUSB3";
    // The lookup returns non-empty text, so an empty result shows that a missing device gets no
    // advice, whatever the messages say.
    EXPECT_TRUE(
        AccessAdvice(missing, [](std::string_view) { return QStringLiteral("text"); }).isEmpty());
}

TEST(DeviceAccess, TheRuleIsFoundInAnyRulesFolder) {
    crosstest::TempDataFolder data;
    const QStringList folders{data.path("etc"), data.path("lib")};
    EXPECT_FALSE(TransmitterRuleInstalled(folders));
    // The rule file in the second of the two folders is enough for it to count as installed.
    data.write(QStringLiteral("lib/") + QLatin1String(kTransmitterRuleName), "");
    EXPECT_TRUE(TransmitterRuleInstalled(folders));
}

TEST(DeviceAccess, TellsAMissingDeviceFromOneWithoutRights) {
    crosstest::TempDataFolder data;
    EXPECT_EQ(DiagnoseDevice(data.path("ttyUSB7")).problem, DeviceProblem::Missing);
    EXPECT_EQ(DiagnoseDevice(QString()).problem, DeviceProblem::Missing);
    // An ordinary writable file opens, so there is nothing to diagnose, yet its group is still
    // read.
    data.write("tty", "");
    const DeviceDiagnosis open = DiagnoseDevice(data.path("tty"));
    EXPECT_EQ(open.problem, DeviceProblem::Unknown);
    EXPECT_FALSE(open.group.isEmpty());
    // Root opens the file even with its permissions removed, so the locked check below would fail
    // for root.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may open any file; the command line test runs without root's powers";
    // Clearing all permissions makes the open fail while the file still exists, which should count
    // as a rights problem.
    QFile::setPermissions(data.path("tty"), QFileDevice::Permissions());
    const DeviceDiagnosis locked = DiagnoseDevice(data.path("tty"));
    EXPECT_EQ(locked.problem, DeviceProblem::NoPermission);
    EXPECT_NE(locked.remedy, AccessRemedy::None);
}

} // namespace

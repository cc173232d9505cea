// The four port troubles the user is told apart, each with what to do.
#include "link/PortTrouble.h"

#include <gtest/gtest.h>

using namespace cross;

namespace {

// Each case pairs a diagnosis with whether the port was lost mid-send and which transmitters are
// plugged in. It expects both the judged trouble and the advice text.
TEST(PortTrouble, EachTroubleHasItsOwnAdvice) {
    const DeviceDiagnosis missing{DeviceProblem::Missing, "/dev/ttyUSB3", {}, AccessRemedy::None};
    const DeviceDiagnosis noRights{DeviceProblem::NoPermission, "/dev/ttyUSB0", "dialout",
                                   AccessRemedy::JoinGroup};
    const DeviceDiagnosis busy{DeviceProblem::Unknown, "/dev/ttyUSB0", {}, AccessRemedy::None};
    const QStringList plugged{"/dev/ttyUSB0"};
    // The rights advice joins two message keys, both filled with the device and its group.
    const QString kRightsAdvice = "[PortNoRights] /dev/ttyUSB0 dialout [PortRightsGroup] "
                                  "/dev/ttyUSB0 dialout";
    struct Case {
        const char* name;
        DeviceDiagnosis diagnosis;
        bool lostDuringSend;
        QStringList transmitters;
        PortTrouble trouble;
        QString advice; // the keys with their arguments, as the fake texts show them
    } cases[] = {
        {"unplugged mid-send", missing, true, plugged, PortTrouble::Vanished,
         "[PortVanished] /dev/ttyUSB3 %2"},
        {"no rights", noRights, false, plugged, PortTrouble::NoRights, kRightsAdvice},
        {"no rights stays no rights mid-send",
         noRights,
         true,
         {},
         PortTrouble::NoRights,
         kRightsAdvice},
        {"wrong device", missing, false, plugged, PortTrouble::NoSuchPort,
         "[PortMissing] /dev/ttyUSB3 /dev/ttyUSB0"},
        {"no transmitter",
         missing,
         false,
         {},
         PortTrouble::NoDriver,
         "[PortNoDriver] /dev/ttyUSB3 %2"},
        {"busy", busy, false, plugged, PortTrouble::Other, ""},
    };
    // Every message key renders as "[Key] %1 %2", so the expected advice shows which key was used
    // and which arguments filled it. A literal %2 means the second argument was not filled.
    const auto text = [](std::string_view key) {
        return QStringLiteral("[") + QLatin1String(key.data(), qsizetype(key.size())) +
               QStringLiteral("] %1 %2");
    };
    for (const Case& c : cases) {
        // A permission problem stays NoRights even mid-send with no transmitters, so it outranks
        // loss. A missing device counts as Vanished only when the loss happened during a send.
        // Otherwise it is NoSuchPort if a transmitter is plugged in, naming it, or NoDriver if
        // none is. An unknown problem gives Other with empty advice.
        const PortTrouble t = JudgePortTrouble(c.diagnosis, c.lostDuringSend, c.transmitters);
        EXPECT_EQ(t, c.trouble) << c.name;
        EXPECT_EQ(PortTroubleAdvice(t, c.diagnosis, c.transmitters, text), c.advice) << c.name;
    }
}

} // namespace

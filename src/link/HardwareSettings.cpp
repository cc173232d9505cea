/*
 * Maps each hardware setting to its range, frame builder and exchange kind, then sends one clamped
 * value through the link.
 */
#include "link/HardwareSettings.h"

#include "link/CommandCatalogue.h"
#include "link/SignLink.h"

#include <algorithm>
#include <array>

namespace cross {

namespace {
// Indexed by the enum's value, so entries must stay in enum order; the assertion checks the last
// one.
constexpr std::array kHardwareSettings{
    // setting, min, max, frame builder, echoed
    HardwareSettingRule{HardwareSetting::Outline, 0, 1, &OutlineFrame, false},
    HardwareSettingRule{HardwareSetting::Calibration, kCalibrationMin, kCalibrationMax,
                        &CalibrationFrame, false},
    HardwareSettingRule{HardwareSetting::Style, 0, 1, &StyleFrame, true},
};
static_assert(kHardwareSettings[size_t(HardwareSetting::Style)].setting == HardwareSetting::Style);
} // namespace

const HardwareSettingRule& hardwareSettingRule(HardwareSetting setting) {
    return kHardwareSettings[size_t(setting)];
}

LinkResult SendHardwareSetting(SignLink& link, HardwareSetting setting, const QString& serial,
                               int value) {
    const HardwareSettingRule& r = hardwareSettingRule(setting);
    // Out-of-range values are clamped, not refused: outline 5 is sent as 1.
    const QByteArray frame = r.frame(serial.toLatin1(), std::clamp(value, r.min, r.max));
    return r.echoed ? link.EchoAckExchange(frame) : link.AckExchange(frame);
}

} // namespace cross

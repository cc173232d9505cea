#pragma once

#include "link/LinkResult.h"

#include <QByteArray>
#include <QString>

namespace cross {

class SignLink;

// The three hardware settings the Port window sends to one display.
enum class HardwareSetting { Outline, Calibration, Style };

struct HardwareSettingRule {
    HardwareSetting setting;
    int min;
    int max;
    QByteArray (*frame)(const QByteArray& serial, int value);
    bool echoed; // EchoAckExchange (the sign echoes the value) or AckExchange
};

// 0xE0 outline (0 "BB1", 1 "BB2"), 0xE1 calibration in °C, 0xA3 style
// (0 "DM13", 1 "595").
const HardwareSettingRule& hardwareSettingRule(HardwareSetting setting);

// Sends one setting to the display `serial`; the value is kept in its range.
LinkResult SendHardwareSetting(SignLink& link, HardwareSetting setting, const QString& serial,
                               int value);

} // namespace cross

#pragma once

#include "brightness/BrightnessSettings.h"
#include "common/ProgramKind.h"
#include "link/ProgramRecord.h"
#include "link/SendSteps.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace cross {

// What the history records of a send besides its displays and its bytes:
// the schedule strings and the brightness the windows were validated with,
// as a restore puts them back.
struct SendValues {
    QString NormalTimeSnapshot;
    QString SpecialTimeSnapshot;
    EntryBrightness brightness;

    bool operator==(const SendValues& o) const {
        return NormalTimeSnapshot == o.NormalTimeSnapshot &&
               SpecialTimeSnapshot == o.SpecialTimeSnapshot &&
               brightness.EntryBright == o.brightness.EntryBright &&
               brightness.EntryBrightAuto == o.brightness.EntryBrightAuto &&
               brightness.program == o.brightness.program;
    }
};

// One item of the program as a send carries it: the record fields no
// display changes, and what its data are made of. The animation code and
// colour byte are settled for the displays the send was planned for, so a
// resend to some of them repeats the same bytes.
struct PlannedItem {
    QString name;         // "item 3 (Bonjour)", for messages
    ProgramRecord fields; // serial, item number, type, part and data unset
    bool text = false;    // sent as bitmap parts
    uint8_t type = 0;     // a single record's type byte, which is its data too
    // A text: the LED bytes (the part count, then the parts) of each bitmap
    // model the displays need, or why that model's bitmap cannot be sent.
    QMap<QString, QByteArray> ledData;
    QMap<QString, QString> ledErrors;
    // Why the item cannot be sent to any display (an animation outside the
    // catalog): the send stops when it gets there.
    QString error;

    bool operator==(const PlannedItem&) const = default;
};

// A send as one value, built once when the user confirms it: everything
// the line will carry, for every display. The transmitter, the history, a
// dry run and a resend read only this; nothing reads the settings or a
// bitmap file once it is built.
struct SendPlan {
    SendKind kind = SendKind::Full;
    ProgramKind program = ProgramKind::Normal; // which commands: normal or duty
    QStringList displays;                      // serials, in send order
    QString syncMaster;                        // empty: the displays follow none
    QByteArray brightness;                     // the brightness command's bytes
    QByteArray timeness;                       // opening hours or duty periods
    QByteArray timeStop;                       // switch-off time (normal program)
    QByteArray timeStart;                      // switch-on time (normal program)
    QList<PlannedItem> items;                  // the program (full sends)
    SendValues values;

    bool operator==(const SendPlan&) const = default;

    // The same send to those of `serials` it addresses, in its own order:
    // the same records, the same synchronisation master.
    SendPlan forDisplays(const QStringList& serials) const;
    // The 0xA0 payload.
    QByteArray syncPayload() const;
    // Whether the history records a synchronised send.
    bool synchronised() const { return !syncMaster.isEmpty(); }
};

// Every step of `plan`, in the order it goes on the line.
QList<PlannedStep> PlannedSteps(const SendPlan& plan);

} // namespace cross

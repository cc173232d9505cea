#pragma once

#include "send/SendPlan.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace cross {

// A send plan as the history keeps it: CBOR, one map with a format version,
// every byte string as it goes on the line.
QByteArray EncodeSendPlan(const SendPlan& plan);
// The plan, or why the bytes hold none (another version, damage).
std::optional<SendPlan> DecodeSendPlan(const QByteArray& bytes, QString* error = nullptr);

} // namespace cross

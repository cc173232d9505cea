#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace cross {

// How the send of a history entry ended (table `SendResult`).
enum class SendOutcome : uint8_t {
    NotKept,    // recorded before the history kept how sends ended
    Unfinished, // the send has not ended, or its program was stopped mid-send
    Sent,       // every exchange succeeded
    Failed,     // an exchange failed or the send stopped
};

struct SendOutcomeRow {
    SendOutcome outcome;
    std::string_view word;       // listings and JSON
    std::string_view messageKey; // its text in the history window; none for NotKept
};

// One row per outcome, in enum order.
inline constexpr std::array kSendOutcomes{
    SendOutcomeRow{SendOutcome::NotKept, "unknown", ""},
    SendOutcomeRow{SendOutcome::Unfinished, "unfinished", "HistoryUnfinished"},
    SendOutcomeRow{SendOutcome::Sent, "sent", "HistorySent"},
    SendOutcomeRow{SendOutcome::Failed, "failed", "HistoryFailed"},
};

inline const SendOutcomeRow& sendOutcomeRow(SendOutcome outcome) {
    return kSendOutcomes[size_t(outcome)];
}

} // namespace cross

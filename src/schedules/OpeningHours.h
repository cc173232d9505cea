#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace cross {

class IniDocument;
struct SendDatabase;

// The weekly opening hours of a normal program: for each day (1 Monday ..
// 7 Sunday) two periods of start and end time, a Non-Stop flag, and the
// nightly switch-off with its switch-off and switch-on time. The opening
// hours window binds its 56 edits, seven check boxes and the switch-off
// controls to this model.

// The eight fields of a day in row order.
enum class DayField { P1SH, P1SM, P1EH, P1EM, P2SH, P2SM, P2EH, P2EM };

inline constexpr int kOpeningFieldCount = 56;
inline constexpr int kTimeStringLength = 128;
inline constexpr int kTimenessLength = 112;

// Field number 1..56 of a day's field (`Edit1`..`Edit56`).
int fieldNumber(int day, DayField field);
// Day 1..7 and role of a field number 1..56.
int dayOfField(int number);
DayField roleOfField(int number);
// Odd field numbers hold hours, even ones minutes.
inline bool isHourField(int number) {
    return number % 2 == 1;
}

// Where focus goes after a field got its two characters: the next field of
// the day's row, or nullopt for the day's Non-Stop flag.
std::optional<int> nextFieldInRow(int number);

// Picker lists: "0".."23" and "0", "5" .. "55".
QStringList hourPickerItems();
QStringList minutePickerItems();

// Keys of section `time` in the order they are written.
QString openingFieldKey(int number);

class OpeningHours {
  public:
    // The window's defaults: 09:00-17:00 twice a day, no Non-Stop, switch-off
    // clear with 18:00 and 09:00.
    OpeningHours();

    // Showing the window: every key of section `time` with the window's
    // defaults.
    static OpeningHours FormShow(const IniDocument& ini);

    // Field text as held (may be one character when the settings object
    // wrote it); use the builders for fixed-width output.
    const QString& field(int number) const { return m_fields[size_t(number - 1)]; }
    void setField(int number, const QString& text) { m_fields[size_t(number - 1)] = text; }
    QString field(int day, DayField f) const { return field(fieldNumber(day, f)); }

    bool nonStop(int day) const { return m_nonStop[size_t(day - 1)]; }
    void setNonStop(int day, bool on) { m_nonStop[size_t(day - 1)] = on; }
    // A day's fields are disabled while its Non-Stop flag is set.
    bool fieldEnabled(int number) const { return !nonStop(dayOfField(number)); }

    bool switchOff() const { return m_switchOff; }
    void setSwitchOff(bool on) { m_switchOff = on; }
    // `edt1`, `edt2`, `rzdt1`, `rzdt2` are enabled only with the switch-off.
    bool switchOffFieldsEnabled() const { return m_switchOff; }
    const QString& switchOffHour() const { return m_closeHour; }     // edt1
    const QString& switchOffMinute() const { return m_closeMinute; } // edt2
    const QString& switchOnHour() const { return m_startHour; }      // rzdt1
    const QString& switchOnMinute() const { return m_startMinute; }  // rzdt2
    void setSwitchOffTexts(const QString& offHour, const QString& offMinute, const QString& onHour,
                           const QString& onMinute);

    // A pick in the grid (hour 0..23 or minute 0..55 for field 1..56). The
    // day's four moments stay in order: the other fields keep their values
    // wherever they still follow the picked one, and only those it passed
    // move onto it. The switch-off is moved only when the latest closing of
    // the week passed it.
    void SetTime(int number, int value);

    // Gives every day the fields and Non-Stop flag of `day`.
    void copyDayToEveryDay(int day);
    // A day closed all day: both periods empty at 00:00, Non-Stop clear.
    void closeAllDay(int day);
    // Whether a day has no opening at all (every moment the same).
    bool closedAllDay(int day) const;

    // The switch-off and switch-on pickers.
    void pickSwitchOffHour(int hour);
    void pickSwitchOffMinute(int minute);
    void pickSwitchOnHour(int hour);
    void pickSwitchOnMinute(int minute);

    // Data for the sign (0xDB, 0xA5, 0xA6) and the stored time string.
    QByteArray Timeness() const;
    QByteArray TimeStop() const;
    QByteArray TimeStart() const;
    QString CurrentTimeString() const;

    // Restores the model from a stored time string. A string that is not
    // 128 characters long is refused (false) and changes nothing.
    bool applyTimeString(const QString& timestring);

    // Writes every key of section `time` in the window's order.
    void writeKeys(IniDocument& ini) const;

  private:
    int value(int day, DayField f) const { return valueOf(fieldNumber(day, f)); }
    int valueOf(int number) const;
    void set(int day, DayField f, int v);
    int latestClosingHour() const;
    // Minutes since midnight of a day's moment 0..3 (period 1 start, end,
    // period 2 start, end).
    int minutesOf(int day, size_t moment) const;
    void setMinutes(int day, size_t moment, int minutes);
    // The switch-off never before the latest closing of the week, the
    // switch-on never after the switch-off.
    void keepSwitchOffAfterClosing();

    std::array<QString, kOpeningFieldCount> m_fields;
    std::array<bool, 7> m_nonStop{};
    bool m_switchOff = false;
    QString m_closeHour, m_closeMinute, m_startHour, m_startMinute;
};

// `Writeini(timestring)`: restores the model and writes its keys to the
// settings file. False (and nothing written) for a string of the wrong
// length or a settings file that cannot be written.
bool Writeini(OpeningHours& model, const QString& timestring, const QString& settingsPath);

// Validation ("Valider"): fills `Timeness`, `TimeStop`, `TimeStart`, writes
// every key and returns `CurrentTimeString`. `saved` tells whether the file
// could be written.
QString ValidateOpeningHours(const OpeningHours& model, SendDatabase& send,
                             const QString& settingsPath, bool* saved = nullptr);

// The opening-hours window's state around the model: the settings file it
// reads and writes, `CurrentTimeString` and the "shown, not validated" mark
// that lets a close without "Valider" cancel a send in progress.
class OpeningHoursForm {
  public:
    explicit OpeningHoursForm(QString settingsPath) : m_path(std::move(settingsPath)) {}

    OpeningHours& model() { return m_model; }
    const OpeningHours& model() const { return m_model; }
    const QString& currentTimeString() const { return m_currentTimeString; }
    bool notValidated() const { return m_notValidated; }

    // `FormShow`: reads the keys, builds `CurrentTimeString`, marks the
    // window as not validated. Also used without showing, to refresh the
    // string before a program is saved.
    void FormShow();
    // "Valider": fills the three `SendDatabase` strings, writes the keys,
    // rebuilds `CurrentTimeString` and clears the mark. False when the
    // settings file could not be written (the strings are filled anyway).
    bool Validate(SendDatabase& send);
    // `FormClose`: the string to keep as `NormalTimeSnapshot`, and whether a
    // send in progress is to be cancelled (closed without validation).
    struct Closed {
        QString NormalTimeSnapshot;
        bool cancelSend = false;
    };
    Closed FormClose();
    // Restores the window and the settings from a stored time string.
    bool Writeini(const QString& timestring);

  private:
    QString m_path;
    OpeningHours m_model;
    QString m_currentTimeString = m_model.CurrentTimeString();
    bool m_notValidated = false;
};

} // namespace cross

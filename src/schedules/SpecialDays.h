#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>

namespace cross {

class IniDocument;
struct SendDatabase;

// The special days of a duty program: three periods, each from a start
// point to an end point (points 2k-1 and 2k of period k). A point is a date
// (`DateTimePicker1`..`DateTimePicker6`) and an hour and minute field
// (`Edit1`..`Edit12`: edit 2p-1 holds the hour of point p, edit 2p its
// minute). A checked period (`chk1`..`chk3`) is frozen and sent with its end
// equal to its start. The special-days window binds its controls to this
// model.

inline constexpr int kSpecialPointCount = 6;
inline constexpr int kSpecialEditCount = 12;
inline constexpr int kSpecialPeriodCount = 3;
inline constexpr int kDutyDataLength = 72;
inline constexpr int kSpecialTimeStringLength = 87;
// Date format of the pickers, the settings keys and the time string; also
// the text of the message for a stored date that does not parse.
inline constexpr char kSpecialDateFormat[] = "dd-MM-yyyy";

// Parses a stored special-day date ("dd-MM-yyyy"; also the "yyyy-MM-dd" that
// the settings object writes as its default). Invalid QDate on failure.
QDate parseSpecialDate(const QString& text);

// The result of an operation that may show a message.
struct SpecialDaysResult {
    bool ok = true;
    QString message; // the message box text when !ok
};

class SpecialDays {
  public:
    SpecialDays();

    // Showing the window at `now`: reads the keys of section `time`; a date
    // before today (or a missing one) becomes `now`. A date that does not
    // parse gives the message "dd-MM-yyyy" and leaves the model unchanged.
    SpecialDaysResult FormShow(const IniDocument& ini, const QDateTime& now);

    // The picker of point p (1..6): its date and, as the picker holds it,
    // a time of day.
    const QDateTime& picker(int point) const { return m_pickers[size_t(point - 1)]; }
    QDate date(int point) const { return picker(point).date(); }
    const QString& edit(int number) const { return m_edits[size_t(number - 1)]; }
    bool checked(int period) const { return m_checked[size_t(period - 1)]; }

    // Enabled state of a point's picker and fields: off while its period's
    // check box is set.
    bool pointEnabled(int point) const { return !checked((point + 1) / 2); }
    void setChecked(int period, bool on) { m_checked[size_t(period - 1)] = on; }

    // A pick of hour or minute `value` in edit 1..12: a start field also sets
    // the end of its period to the start; then the order cascade runs from
    // the point that owns the field.
    void pick(int editNumber, int value);
    // Closing the date picker of a point with a chosen date.
    void setDate(int point, const QDate& date);
    // The order cascade from point p.
    void cascadeFrom(int point);

    // 72 digits for the sign (0xDD): YYYYMMDDhhmm per point, a checked
    // period's end replaced by its start.
    QByteArray DutyData() const;
    // The 87-character string kept by program files and the history.
    QString CurrentTimeString() const;

    void writeKeys(IniDocument& ini) const;

    // Hour and minute picker lists.
    static QStringList hourItems();
    static QStringList minuteItems();

    // Direct setters for restoring and for tests.
    void setPicker(int point, const QDateTime& dt) { m_pickers[size_t(point - 1)] = dt; }
    void setEdit(int number, const QString& text) { m_edits[size_t(number - 1)] = text; }

  private:
    friend SpecialDaysResult Writeini(SpecialDays&, const QString&, const QString&);
    bool later(int a, int b) const;
    void copyPoint(int from, int to);

    std::array<QDateTime, kSpecialPointCount> m_pickers;
    std::array<QString, kSpecialEditCount> m_edits;
    std::array<bool, kSpecialPeriodCount> m_checked{};
};

// `Writeini(timestring)`: restores the model from a stored string and writes
// the keys. A string without "-" changes nothing. A date that does not parse
// (or a string of the wrong length) gives the message "time:" + string +
// line break + "dd-MM-yyyy"; the model and the keys then stay unchanged.
// Dates in the past are kept as they are.
SpecialDaysResult Writeini(SpecialDays& model, const QString& timestring,
                           const QString& settingsPath);

// "VALIDER": `Timeness` gets the duty data, every key is written; returns
// `CurrentTimeString`. `saved` tells whether the file could be written.
QString ValidateSpecialDays(const SpecialDays& model, SendDatabase& send,
                            const QString& settingsPath, bool* saved = nullptr);

// The special-days window's state around the model: the settings file,
// `CurrentTimeString` and the "shown, not validated" mark.
class SpecialDaysForm {
  public:
    explicit SpecialDaysForm(QString settingsPath) : m_path(std::move(settingsPath)) {}

    SpecialDays& model() { return m_model; }
    const SpecialDays& model() const { return m_model; }
    const QString& currentTimeString() const { return m_currentTimeString; }
    bool notValidated() const { return m_notValidated; }

    // `FormShow` at `now`. On a date that does not parse the model keeps its
    // values and the message is returned; the window still counts as not
    // validated, so closing it cancels the send instead of sending stale
    // data.
    SpecialDaysResult FormShow(const QDateTime& now);
    // "VALIDER": `Timeness`, keys, `CurrentTimeString`, clears the mark.
    bool Validate(SendDatabase& send);
    struct Closed {
        QString SpecialTimeSnapshot;
        bool cancelSend = false;
    };
    Closed FormClose();
    SpecialDaysResult Writeini(const QString& timestring);

  private:
    QString m_path;
    SpecialDays m_model;
    QString m_currentTimeString = m_model.CurrentTimeString();
    bool m_notValidated = false;
};

} // namespace cross

#pragma once

#include <QByteArray>
#include <QString>
#include <climits>
#include <optional>

namespace cross {

// The label the version list shows for a version number. `bc` rows are the
// displays whose serial contains "BC"; `withDate` labels are followed by a
// blank and the date code.
struct VersionLabelRow {
    bool bc;
    int from; // date codes from..to, both included
    int to;
    const char* label;
    bool withDate;
};

inline constexpr VersionLabelRow kVersionLabels[] = {
    // bc     from     to       label     withDate
    {true, INT_MIN, 140711, "1.0", false},     {true, 140712, 161007, "1.1", false},
    {true, 161008, 171010, "1.2", false},      {true, 171011, 501001, "1.3", false},
    {false, INT_MIN, 140711, "5.0.53", false}, {false, 140712, 150605, "5.0.53", true},
    {false, 150606, 150606, "6.0.00", true},   {false, 150607, 150612, "5.0.53", true},
    {false, 150613, 150703, "5.0.55", true},   {false, 150704, 160613, "6.0.00", true},
    {false, 160614, 161008, "6.0.10", true},
};

// The label of `version` (date code, then the minor number after the point)
// on the row of `serial`; empty for a date code outside the table.
QString VersionLabel(const QString& serial, double version);

// A label as a number to compare: every "." removed, then the blank made the
// decimal point ("6.0.10 161008" is 6010.161008, "1.1" is 11). An empty
// label is 0.
double ComparableVersion(const QString& label);

// The version a firmware file carries: bytes 4..6 are its date code in BCD
// and byte 7 a minor number, read as the sign's version reply is. 0 when the
// header is short or the date code is not decimal.
double FirmwareHeaderVersion(const QByteArray& header);
// The same as text, such as "161008.5"; nullopt where the version is 0.
std::optional<QString> FirmwareHeaderVersionText(const QByteArray& header);
inline constexpr int kFirmwareHeaderBytes = 8;

// Why a firmware file of `size` bytes beginning with `head` cannot be sent:
// too short to carry its header, or a header without a version (either
// would read as version 0, which labels like an old firmware and would be
// sent). Names the file as `name`; empty when it can be sent.
QString FirmwareFileProblem(const QString& name, const QByteArray& head, qint64 size);

} // namespace cross

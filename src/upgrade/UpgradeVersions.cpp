/*
 * Converts display version numbers into the labels of the version list and back into comparable
 * numbers. It also reads the version from a firmware file's header and checks whether that file
 * can be sent.
 */
#include "upgrade/UpgradeVersions.h"

#include "link/CommandCatalogue.h"

#include <cmath>

namespace cross {

QString VersionLabel(const QString& serial, double version) {
    const bool bc = serial.contains(QLatin1String("BC"));
    // Only the whole part, the date code, picks the row: 161008.5 on a serial without "BC" falls
    // in 160614..161008 and gives "6.0.10 161008".
    const double whole = std::floor(version);
    // Converting a double outside int's range to int is undefined, so such a version gets no
    // label.
    if (whole < INT_MIN || whole > INT_MAX)
        return {};
    const int b = int(whole);
    for (const VersionLabelRow& row : kVersionLabels) {
        if (row.bc != bc || b < row.from || b > row.to)
            continue;
        const QString label = QString::fromLatin1(row.label);
        return row.withDate ? label + QLatin1Char(' ') + QString::number(b) : label;
    }
    return {};
}

double ComparableVersion(const QString& label) {
    QString number = label;
    number.remove(QLatin1Char('.'));
    number.replace(QLatin1Char(' '), QLatin1Char('.'));
    return number.toDouble();
}

std::optional<QString> FirmwareHeaderVersionText(const QByteArray& header) {
    if (header.size() < kFirmwareHeaderBytes)
        return std::nullopt;
    const auto at = [&](int i) { return uint8_t(header.at(i)); };
    return VersionText(at(4), at(5), at(6), at(7));
}

double FirmwareHeaderVersion(const QByteArray& header) {
    const auto text = FirmwareHeaderVersionText(header);
    return text ? text->toDouble() : 0;
}

QString FirmwareFileProblem(const QString& name, const QByteArray& head, qint64 size) {
    // The size is tested first, so the header of a short file is never read for its version; a
    // size of 1 is worded "1 byte".
    if (size < kFirmwareHeaderBytes)
        return QStringLiteral("the firmware file %1 has %2 byte%3, too few to carry its %4-byte "
                              "header")
            .arg(name)
            .arg(size)
            .arg(size == 1 ? QString() : QStringLiteral("s"))
            .arg(kFirmwareHeaderBytes);
    if (FirmwareHeaderVersion(head) == 0)
        return QStringLiteral("the header of the firmware file %1 carries no version").arg(name);
    return {};
}

} // namespace cross

/*
 * Appends one checksum byte to the command frame: the ByteSum of the data alone, converted to a
 * char.
 */
#include "schedules/ScheduleRecords.h"

#include "link/FrameCodec.h"

namespace cross {

QByteArray ScheduleRecord(const QByteArray& serial, uint8_t command, const QByteArray& data) {
    QByteArray record = BuildCommandFrame(serial, command, data);
    record += char(ByteSum(data));
    return record;
}

} // namespace cross

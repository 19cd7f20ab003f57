/*
 * Turns 72 input bytes into an acquisition point, and values into such bytes for the seeds; the
 * two directions agree only while both keep the same field order.
 */
#include "fuzzpoint.h"

#include "littleendian.h"

PointAcquisition FuzzPoint::read(FuzzInput &in)
{
    PointAcquisition point;
    point.setAcquisitionNumber(in.number<quint32>());
    point.setDataTimeStamp(in.number<quint32>());
    point.setDataTimeSec(in.number<double>());
    point.setDataCoordX(in.number<double>());
    point.setDataCoordY(in.number<double>());
    point.setDataSpeed(in.number<double>());
    point.setDataAngle(in.number<double>());
    point.setDataAccelXPH(in.number<double>());
    point.setDataAccelXPHComputed(in.number<double>());
    point.setDataAccelYPH(in.number<double>());
    return point;
}

QByteArray FuzzPoint::bytesOf(quint32 number, quint32 stamp, const QList<double> &values)
{
    QByteArray bytes = littleEndianBytes(number) + littleEndianBytes(stamp);
    // The count is not checked: with fewer than eight values, read() takes the missing ones from
    // whatever follows.
    for (const double value : values)
        bytes += littleEndianBytes(value);
    return bytes;
}

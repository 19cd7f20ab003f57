/*
 * Joins the header a subclass supplies with the records appended so far, afresh on each call.
 */
#include "rawfilebuilder.h"

#include "testfiles.h"

#include <algorithm>

namespace {

constexpr double rawFullScale = 127.0;
constexpr double angleFullScale = 90.0;
constexpr double accelFullScale = 2.0;

} // namespace

RawFileBuilder::~RawFileBuilder() = default;

QByteArray RawFileBuilder::bytes() const
{
    return header() + m_records;
}

QByteArray RawFileBuilder::bytesCutBy(qsizetype n) const
{
    const QByteArray whole = bytes();
    // chopped() must not be asked for more than the array holds, so a cut beyond the file gives an
    // empty one.
    return whole.chopped(qMin(n, whole.size()));
}

bool RawFileBuilder::writeTo(const QString &path) const
{
    return writeFileBytes(path, bytes());
}

qint8 RawFileBuilder::rawAngle(double degrees)
{
    // 45 degrees scales to 63.5 and rounds to 64; 100 degrees scales to 141 and is clamped to 127.
    return clampedRaw(degrees * rawFullScale / angleFullScale);
}

qint8 RawFileBuilder::rawAccel(double g)
{
    return clampedRaw(g * rawFullScale / accelFullScale);
}

qint8 RawFileBuilder::clampedRaw(double value)
{
    return qint8(std::clamp(qRound(value), -128, 127));
}

QByteArray RawFileBuilder::text(const QByteArray &text, bool terminated)
{
    return terminated ? text + '\0' : text;
}

/*
 * Turns a map's name, named coordinates and marker settings into one fixed-size little-endian
 * record. The constructor derives each landmark's type and number from its name and settles their
 * order; toByteArray() writes the first six in that order and leaves out the rest. The ordering of
 * whole maps uses a reduced form of the name and has no effect on the bytes.
 */
#include "chronoparamitem.h"

#include <QDataStream>
#include <QIODevice>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

struct LandmarkKind
{
    const char *text;
    int type;
};

// Tested in this order: the first text the name contains gives the type.
constexpr LandmarkKind landmarkKinds[] = {
    {"Unknowned", 0}, {"Start", 1}, {"Stop", 2}, {"Time", 3}, {"Speed", 4},
};

// Low 8 bits of a value truncated toward zero; what cannot be an integer is 0.
qint8 lowByte(double value)
{
    // Converting a double outside qint64's range is undefined, so the bound stays below 2^63,
    // about 9.22e18. 300.7 becomes 300, then 300 & 0xff = 44.
    if (!std::isfinite(value) || std::fabs(value) >= 9.0e18)
        return 0;
    return qint8(static_cast<quint8>(static_cast<qint64>(value) & 0xff));
}

qint8 lowByte(int value)
{
    return qint8(static_cast<quint8>(value & 0xff));
}

} // namespace

ChronoParamItem::ChronoParamItem(const QString &name,
                                 const QMap<QString, QGeoCoordinate> &landmarkMap,
                                 double trackWidth, int magneticCount, int magneticStartIndex)
    : name(name)
    , trackWidth(trackWidth)
    , magneticCount(magneticCount)
    , magneticStartIndex(magneticStartIndex)
{
    int position = 0;
    for (auto it = landmarkMap.cbegin(); it != landmarkMap.cend(); ++it, ++position) {
        ChronoLandmark landmark{it.key(), stringToType(it.key()), extractNumber(it.key()),
                                it.value()};
        // No digits in the name: the landmark takes its place in the map's key order, from 0.
        // Numbers may repeat: "Start" gets 0, then "Stop 0" is inserted at 0 and moves "Start" to
        // index 1, its number still 0.
        if (landmark.number == -1)
            landmark.number = position;
        // A numbered landmark takes its number as its place when the list is
        // long enough; the ones before it move one place back.
        if (landmark.number <= landmarks.size())
            landmarks.insert(landmark.number, landmark);
        else
            landmarks.append(landmark);
    }
}

int ChronoParamItem::stringToType(const QString &landmarkName)
{
    for (const LandmarkKind &kind : landmarkKinds) {
        if (landmarkName.contains(QLatin1String(kind.text), Qt::CaseInsensitive))
            return kind.type;
    }
    return 0;
}

int ChronoParamItem::extractNumber(const QString &landmarkName)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    const QRegularExpressionMatch match = digits.match(landmarkName);
    if (!match.hasMatch())
        return -1;
    // Only the first run of digits counts. One above 2147483647 does not fit and gives 0, not the
    // -1 that stands for no digits.
    bool fits = false;
    const int number = match.captured().toInt(&fits, 10);
    return fits ? number : 0;
}

QString ChronoParamItem::sortKey() const
{
    // The decomposition splits an accented letter into letter and mark, and the mark is then
    // dropped: "Évry #2" sorts as "Evry 2".
    static const QRegularExpression dropped(QStringLiteral("[^-()0-9a-zA-Z\\s]"));
    return name.normalized(QString::NormalizationForm_KD).remove(dropped);
}

bool ChronoParamItem::operator<(const ChronoParamItem &other) const
{
    return sortKey().compare(other.sortKey(), Qt::CaseInsensitive) < 0;
}

QByteArray ChronoParamItem::toByteArray() const
{
    QByteArray record;
    record.reserve(recordSize);
    QDataStream out(&record, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // By default the stream widens a float to 8 bytes, which would make a slot 18 bytes instead of
    // 10.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);

    QByteArray nameField = name.left(nameSize).toLatin1();
    // Short names are padded with zeros; one of 48 characters or more fills the field with no
    // closing zero.
    nameField.resize(nameSize, '\0');
    out.writeRawData(nameField.constData(), nameSize);

    constexpr float noCoordinate = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < landmarkSlots; ++i) {
        if (i >= landmarks.size()) {
            out.writeRawData(QByteArray(landmarkSlotSize, '\0').constData(), landmarkSlotSize);
            continue;
        }
        const ChronoLandmark &landmark = landmarks.at(i);
        // An invalid coordinate keeps its slot and is written as NaN, while an unused slot is all
        // zeros.
        const bool valid = landmark.coordinate.isValid();
        out << (valid ? float(landmark.coordinate.longitude()) : noCoordinate)
            << (valid ? float(landmark.coordinate.latitude()) : noCoordinate)
            << lowByte(landmark.type) << lowByte(landmark.number);
    }
    out << lowByte(trackWidth) << lowByte(magneticCount)
        << lowByte(magneticStartIndex < 0 ? 0 : magneticStartIndex);
    return record;
}

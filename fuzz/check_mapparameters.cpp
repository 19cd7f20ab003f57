// The map-parameters file Map.tgm built from maps whose names, landmarks and
// figures come from the input: a byte with the number of maps (low three
// bits), then for each map its name (a text), track width (double), marker
// count and start index (32-bit), a landmark count byte (low four bits) and
// each landmark's name and latitude and longitude (doubles).

#include "fuzzchecks.h"

#include "littleendian.h"

#include "chronoparamitem.h"
#include "tgmbuilder.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cmath>

namespace {

// The values read from the input are kept beside the item built from them, so the expected record
// can be worked out without asking the item for more than its landmark list.
struct MapInput
{
    QString name;
    double trackWidth = 0.0;
    qint32 magneticCount = 0;
    qint32 magneticStartIndex = 0;
    QMap<QString, QGeoCoordinate> landmarks;
    ChronoParamItem item;
};

// The name with compatibility forms decomposed and only "-", "(", ")",
// ASCII digits and letters and blanks kept, compared without letter case.
QString sortKey(const QString &name)
{
    QString key;
    // Decomposing splits an accented letter into the plain letter and a combining mark, and the
    // mark is then dropped: "É" ends up as "e". Blanks and hyphens stay, so "Le Mans" and
    // "Le-Mans" have different keys.
    for (const QChar c : name.normalized(QString::NormalizationForm_KD)) {
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || u == u'-' || u == u'('
            || u == u')' || u == u' ' || (u >= u'\t' && u <= u'\r'))
            key += c;
        else if (u >= u'A' && u <= u'Z')
            key += QChar(u - u'A' + u'a');
    }
    return key;
}

int landmarkType(const QString &name)
{
    // The position in this list is the type number, and the first kind found anywhere in the name
    // wins. "SpeedMaxStart" is therefore 1 (Start) and not 4 (Speed), and a name without a known
    // kind is 0.
    const char *kinds[] = {"Unknowned", "Start", "Stop", "Time", "Speed"};
    for (int type = 0; type < 5; ++type) {
        if (name.contains(QLatin1String(kinds[type]), Qt::CaseInsensitive))
            return type;
    }
    return 0;
}

// The first run of ASCII digits as an int (0 when it does not fit one);
// -1 without digits.
int landmarkNumber(const QString &name)
{
    qsizetype start = 0;
    while (start < name.size() && !(name.at(start) >= u'0' && name.at(start) <= u'9'))
        ++start;
    if (start == name.size())
        return -1;
    // The value is at most INT_MAX before each step, so one more digit fits in 64 bits and the
    // test below sees the true result. "Time10" gives 10, and in "A1B2" only the 1 counts.
    qint64 value = 0;
    for (qsizetype i = start; i < name.size() && name.at(i) >= u'0' && name.at(i) <= u'9'; ++i) {
        value = value * 10 + (name.at(i).unicode() - u'0');
        if (value > INT_MAX)
            return 0;
    }
    return int(value);
}

qint8 lowByte(qint64 value)
{
    // Only the low eight bits are kept: 300 becomes 44, and -1 stays -1 as the byte 0xff.
    return qint8(quint8(value & 0xff));
}

// The record the format defines for a map, from the landmark list the item
// made.
QByteArray expectedRecord(const MapInput &map)
{
    QByteArray record;
    // The name is cut or filled with zero bytes to exactly nameSize, one byte for each UTF-16
    // unit. A unit above 0xff becomes "?", so a character made of two units gives two of them.
    for (qsizetype i = 0; i < ChronoParamItem::nameSize; ++i) {
        const char16_t u = i < map.name.size() ? map.name.at(i).unicode() : 0;
        record += char(u > 0xff ? '?' : u);
    }
    const QList<ChronoLandmark> landmarks = map.item.getLandmarks();
    // The record has a fixed number of slots: landmarks beyond them are left out, and unused slots
    // are all zero.
    for (int slot = 0; slot < ChronoParamItem::landmarkSlots; ++slot) {
        if (slot >= landmarks.size()) {
            record += QByteArray(ChronoParamItem::landmarkSlotSize, '\0');
            continue;
        }
        const ChronoLandmark &landmark = landmarks.at(slot);
        // An invalid coordinate is written as NaN in both places. The longitude goes before the
        // latitude, the reverse of the order in the input.
        const bool valid = landmark.coordinate.isValid();
        record += littleEndianBytes(valid ? float(landmark.coordinate.longitude()) : NAN);
        record += littleEndianBytes(valid ? float(landmark.coordinate.latitude()) : NAN);
        record += char(lowByte(landmark.type));
        record += char(lowByte(landmark.number));
    }
    // The width is cut toward zero, so 12.9 is stored as 12. Converting a double outside the
    // 64-bit range is undefined, hence the bound just below 2^63; NaN, infinity and 1e300 are
    // stored as 0.
    const double width = std::trunc(map.trackWidth);
    record += char(std::isfinite(width) && std::fabs(width) < 9.0e18 ? lowByte(qint64(width)) : 0);
    record += char(lowByte(map.magneticCount));
    // A negative start index is stored as 0, while a large one keeps its low byte: -3 gives 0 and
    // 1000 gives 232.
    record += char(lowByte(std::max(map.magneticStartIndex, 0)));
    return record;
}

// Each landmark once, of the kind and number its name gives.
QString checkLandmarks(const MapInput &map)
{
    const QList<ChronoLandmark> landmarks = map.item.getLandmarks();
    if (landmarks.size() != map.landmarks.size())
        return QStringLiteral("%1 landmarks of %2").arg(landmarks.size()).arg(map.landmarks.size());
    // The keys come in sorted order, and a landmark without digits takes its position there as its
    // number. With Start, Time1, Time10 and Time2, Start gets 0 and the others get 1, 10 and 2.
    const QStringList names = map.landmarks.keys();
    for (const ChronoLandmark &landmark : landmarks) {
        const qsizetype position = names.indexOf(landmark.name);
        const int number = landmarkNumber(landmark.name);
        if (position < 0 || map.landmarks.value(landmark.name) != landmark.coordinate
            || landmark.type != landmarkType(landmark.name)
            || landmark.number != (number < 0 ? int(position) : number))
            return QStringLiteral("the landmark %1 is not the map's").arg(landmark.name);
    }
    return {};
}

QString check(const QByteArray &input)
{
    FuzzInput in(input);
    // The list is created at its final length of 0 to 7, and the loop fills each map in place.
    QList<MapInput> maps(in.byte() & 7);
    for (MapInput &map : maps) {
        map.name = in.text();
        map.trackWidth = in.number<double>();
        map.magneticCount = in.number<qint32>();
        map.magneticStartIndex = in.number<qint32>();
        const int count = in.byte() & 15;
        for (int i = 0; i < count; ++i) {
            const QString name = in.text();
            const double latitude = in.number<double>();
            // Inserting a name again replaces its earlier place, so a map can end up with fewer
            // landmarks than the count byte says. The latitude is read beforehand to fix the order
            // of the two reads.
            map.landmarks.insert(name, QGeoCoordinate(latitude, in.number<double>()));
        }
        map.item = ChronoParamItem(map.name, map.landmarks, map.trackWidth, map.magneticCount,
                                   map.magneticStartIndex);
        if (const QString fault = checkLandmarks(map); !fault.isEmpty())
            return fault;
    }

    QList<ChronoParamItem> items;
    for (const MapInput &map : std::as_const(maps))
        items.append(map.item);
    const TgmBuilder::Content content = TgmBuilder::fromItems(items);
    // Without maps the digest must be empty too, not the hash of empty records.
    if (maps.isEmpty())
        return content.digest.isEmpty() && content.records.isEmpty() && content.mapCount == 0
                   ? QString()
                   : QStringLiteral("a file without maps");
    // The exact record size is settled here, so the slices taken by position below line up with
    // whole records.
    if (content.mapCount != maps.size()
        || content.records.size() != maps.size() * ChronoParamItem::recordSize
        || content.digest != QCryptographicHash::hash(content.records, QCryptographicHash::Sha256)
        || !TgmBuilder::isWellFormed(content.fileBytes()))
        return QStringLiteral("the file is not a digest followed by one record per map");

    // Sorted by key; maps of equal keys in any order among themselves.
    std::stable_sort(maps.begin(), maps.end(), [](const MapInput &a, const MapInput &b) {
        // Keys compare by character code, so a blank sorts before a hyphen and "Le Mans" comes
        // before "Le-Mans".
        return sortKey(a.name) < sortKey(b.name);
    });
    // Each pass takes one run of maps with equal keys, from first up to but not including end. As
    // end is at least first + 1, the loop moves on each time.
    for (qsizetype first = 0; first < maps.size();) {
        qsizetype end = first + 1;
        while (end < maps.size() && sortKey(maps.at(end).name) == sortKey(maps.at(first).name))
            ++end;
        QList<QByteArray> expected;
        QList<QByteArray> written;
        for (qsizetype k = first; k < end; ++k) {
            expected.append(expectedRecord(maps.at(k)));
            written.append(
                content.records.mid(k * ChronoParamItem::recordSize, ChronoParamItem::recordSize));
        }
        // Sorting both lists makes the comparison ignore the order within a run, yet still
        // requires each record to be present as often as expected.
        std::sort(expected.begin(), expected.end());
        std::sort(written.begin(), written.end());
        if (expected != written)
            return QStringLiteral("records %1 to %2 are not those of the maps sorted there")
                .arg(first)
                .arg(end - 1);
        first = end;
    }
    return {};
}

QByteArray mapBytes(const QByteArray &name, double width, qint32 count, qint32 start,
                    const QList<std::pair<QByteArray, std::pair<double, double>>> &landmarks)
{
    // The fields are written in the order check reads them. The count byte is cut to its low four
    // bits there, so more than 15 landmarks would shift everything read after them.
    QByteArray bytes = shortText(name) + littleEndianBytes(width) + littleEndianBytes(count)
                       + littleEndianBytes(start) + char(landmarks.size());
    for (const auto &[landmark, place] : landmarks)
        bytes += shortText(landmark) + littleEndianBytes(place.first)
                 + littleEndianBytes(place.second);
    return bytes;
}

QList<QByteArray> seeds()
{
    const QList<std::pair<QByteArray, std::pair<double, double>>> sectors{
        {"Start", {48.85, 2.35}},
        {"Time1", {48.86, 2.36}},
        {"Time10", {48.87, 2.37}},
        {"Time2", {48.88, 2.38}},
    };
    // The first seed has a width with a fraction, a negative start index and a marker count above
    // one byte. The second has widths that cannot be stored and a landmark list given twice, whose
    // eight entries leave four names. The third is a file without maps.
    return {
        char(3) + mapBytes("Le Mans", 12.9, 2, -3, sectors) + mapBytes("Le-Mans", 8, 0, 0, {})
            + mapBytes("\xc3\x89"
                       "curie",
                       10, 300, 7, {{"Time0", {1, 2}}, {"Start", {3, 4}}}),
        char(2) + mapBytes(QByteArray(60, 'n'), NAN, -1, 1000, {{"SpeedMaxStart", {NAN, 0}}})
            + mapBytes("ecurie", 1e300, 0, 0, sectors + sectors),
        QByteArray(1, '\0'),
    };
}

} // namespace

FuzzTarget mapParametersTarget()
{
    return {"map_parameters", check, seeds};
}

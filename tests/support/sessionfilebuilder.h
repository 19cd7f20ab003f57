#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Builds the bytes of a `.tq1` session file item by item, from the file
// layout: items 1 to 10 as the Monitor writes them, and the information
// trailer (item 11) the Analyzer appends. Every item can be left out or given
// an odd value, a count can disagree with the records that follow, and the
// result can be cut anywhere (bytes().left(n), with offsetOf to aim).
class SessionFileBuilder
{
public:
    enum Item {
        Magic = 1,
        Version,
        Points,
        Chronos,
        FilePath,
        ChronoType,
        VideoFilePath,
        VideoOffset,
        NewFlag,
        Suspension,
        InfoTrailer,
    };

    struct Point
    {
        quint32 timeStamp = 0;
        float longitude = 0.0f;
        float latitude = 0.0f;
        float speed = 0.0f;
        float angle = 0.0f;
        float accelX = 0.0f;
        float accelY = 0.0f;
    };

    struct Sample
    {
        quint32 timeStamp = 0;
        double position = 0.0;
    };

    // Texts as raw bytes; a length byte of its own overrides the text's length.
    struct Text
    {
        QByteArray bytes;
        std::optional<quint8> lengthByte;
    };

    struct Trailer
    {
        Text mapName, event, driver, bestLap, idealTime, vehicle;
        Text trackCondition{"Dry", std::nullopt};
        qint8 trackTemperature = 20;
        Text tires, notes;
        QList<qint8> invalidLaps;
        std::optional<quint8> invalidLapCountByte;
        bool endMarker = true;
    };

    SessionFileBuilder &magic(const QByteArray &text, std::optional<quint8> lengthByte = {});
    SessionFileBuilder &version(const QByteArray &text, std::optional<quint8> lengthByte = {});
    SessionFileBuilder &point(const Point &point);
    SessionFileBuilder &points(const QList<Point> &points);
    SessionFileBuilder &pointCount(quint32 count);
    SessionFileBuilder &chrono(quint32 timeStamp);
    SessionFileBuilder &chronoCount(quint32 count);
    SessionFileBuilder &filePath(const Text &text);
    SessionFileBuilder &chronoType(quint8 value);
    SessionFileBuilder &videoFilePath(const Text &text);
    SessionFileBuilder &videoOffset(double value);
    SessionFileBuilder &newFlag(quint8 byte);
    SessionFileBuilder &frontSamples(const QList<Sample> &samples);
    SessionFileBuilder &rearSamples(const QList<Sample> &samples);
    // The block's first byte; by default 1 when any sample is given, else 0.
    SessionFileBuilder &suspensionLeadByte(quint8 byte);
    SessionFileBuilder &frontCount(quint32 count);
    SessionFileBuilder &rearCount(quint32 count);
    SessionFileBuilder &trailer(const Trailer &trailer);
    // Any bytes in place of the trailer.
    SessionFileBuilder &rawTrailer(const QByteArray &bytes);
    // Leaves out every item after the given one.
    SessionFileBuilder &endAfter(Item item);

    QByteArray bytes() const;
    // Offset of an item's first byte (where it would start when left out).
    qsizetype offsetOf(Item item) const;
    bool writeTo(const QString &path) const;

    static QByteArray trailerBytes(const Trailer &trailer);

    // A session ridden at 10 Hz around an oval: pointCount points 100 ms
    // apart and, when asked, ten front and ten rear samples per point.
    static SessionFileBuilder ride(int pointCount, bool withSuspension);

private:
    QList<QByteArray> items() const;

    QByteArray m_magic = "TQ1";
    std::optional<quint8> m_magicLengthByte;
    QByteArray m_version = "1.0.0.0";
    std::optional<quint8> m_versionLengthByte;
    QList<Point> m_points;
    std::optional<quint32> m_pointCount;
    QList<quint32> m_chronos;
    std::optional<quint32> m_chronoCount;
    Text m_filePath;
    quint8 m_chronoType = 0;
    Text m_videoFilePath;
    double m_videoOffset = 0.0;
    quint8 m_newFlag = 1;
    QList<Sample> m_front;
    QList<Sample> m_rear;
    std::optional<quint8> m_suspensionLeadByte;
    std::optional<quint32> m_frontCount;
    std::optional<quint32> m_rearCount;
    std::optional<QByteArray> m_trailer;
    Item m_lastItem = InfoTrailer;
};

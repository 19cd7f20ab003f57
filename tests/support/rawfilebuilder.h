#pragma once

#include <QByteArray>
#include <QString>

// The part the raw logger file builders share: a header, then records
// appended in the order given. Any record can be replaced by bytes of the
// test's own making, and the result cut anywhere.
class RawFileBuilder
{
public:
    virtual ~RawFileBuilder();

    QByteArray bytes() const;
    // The file with its last n bytes missing, as a download cut short.
    QByteArray bytesCutBy(qsizetype n) const;
    bool writeTo(const QString &path) const;

    // Both formats keep a lean angle and an acceleration in one signed byte,
    // 127 for 90 degrees or 2 g; values beyond the byte are clamped.
    static qint8 rawAngle(double degrees);
    static qint8 rawAccel(double g);
    // The nearest signed byte to a value, clamped.
    static qint8 clampedRaw(double value);

protected:
    // The text and its NUL, or the text alone.
    static QByteArray text(const QByteArray &text, bool terminated);

    virtual QByteArray header() const = 0;
    void appendRecord(const QByteArray &bytes) { m_records += bytes; }

private:
    QByteArray m_records;
};

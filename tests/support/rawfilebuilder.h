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
    qsizetype headerSize() const { return header().size(); }
    bool writeTo(const QString &path) const;

protected:
    virtual QByteArray header() const = 0;
    void appendRecord(const QByteArray &bytes) { m_records += bytes; }

private:
    QByteArray m_records;
};

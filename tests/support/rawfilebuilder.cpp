#include "rawfilebuilder.h"

#include "testfiles.h"

RawFileBuilder::~RawFileBuilder() = default;

QByteArray RawFileBuilder::bytes() const
{
    return header() + m_records;
}

QByteArray RawFileBuilder::bytesCutBy(qsizetype n) const
{
    return bytes().chopped(qMin(n, bytes().size()));
}

bool RawFileBuilder::writeTo(const QString &path) const
{
    return writeFileBytes(path, bytes());
}

/*
 * Tracks the next part of a file to send: start loads the data, setOffset moves the position on
 * each answer, and nextRequest cuts the chunk there.
 */
#include "fileupload.h"

#include "linkcommand.h"

#include <QtEndian>

#include <algorithm>

void FileUpload::start(const QByteArray &data)
{
    uploadData = data;
    uploadOffset = 0;
    furthestOffset = 0;
    stalled = 0;
}

void FileUpload::setOffset(std::uint32_t offset)
{
    // A first answer of 0 already counts as stalled, since furthestOffset starts at 0.
    if (offset > furthestOffset) {
        furthestOffset = offset;
        stalled = 0;
    } else {
        ++stalled;
    }
    uploadOffset = offset;
}

std::uint32_t FileUpload::percent() const
{
    // Unsigned 32-bit arithmetic; uploaded files stay far below the size at
    // which offset × 100 would wrap.
    return size() == 0 ? 0 : uploadOffset * 100u / size();
}

QByteArray FileUpload::nextRequest() const
{
    if (isComplete())
        return {};
    // Cannot wrap after the check above; 1000 bytes at offset 512 leave 488.
    const auto count = std::min<std::uint32_t>(LinkCommand::writeChunkSize, size() - uploadOffset);
    QByteArray request(sizeof(std::uint32_t), Qt::Uninitialized);
    qToLittleEndian(uploadOffset, request.data());
    request.append(uploadData.constData() + uploadOffset, count);
    return request;
}

#include "sessionfilelayout.h"

#include "versiontext.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view magicText = "TQ1";
constexpr std::string_view minimumVersion = "1.0.0.0";
constexpr unsigned char suspensionWithSamples = 1;
constexpr unsigned char suspensionWithoutSamples = 0;
constexpr quint64 chronoTypeSize = 1;
constexpr quint64 videoOffsetSize = 8;
constexpr quint64 emptyCountsSize = 8;

// Random access to the bytes of a session file, in memory or on disk.
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual quint64 size() const = 0;
    // Copies n bytes from offset; false when they are not all there.
    virtual bool read(quint64 offset, char *out, quint64 n) = 0;
};

class MemorySource : public ByteSource
{
public:
    explicit MemorySource(const std::vector<unsigned char> &bytes)
        : m_bytes(bytes)
    {
    }
    quint64 size() const override { return m_bytes.size(); }
    bool read(quint64 offset, char *out, quint64 n) override
    {
        if (offset > m_bytes.size() || n > m_bytes.size() - offset)
            return false;
        std::memcpy(out, m_bytes.data() + offset, n);
        return true;
    }

private:
    const std::vector<unsigned char> &m_bytes;
};

class DeviceSource : public ByteSource
{
public:
    explicit DeviceSource(QIODevice &device)
        : m_device(device)
        , m_size(quint64(std::max<qint64>(device.size(), 0)))
    {
    }
    quint64 size() const override { return m_size; }
    bool read(quint64 offset, char *out, quint64 n) override
    {
        if (offset > m_size || n > m_size - offset)
            return false;
        return m_device.seek(qint64(offset)) && m_device.read(out, qint64(n)) == qint64(n);
    }

private:
    QIODevice &m_device;
    quint64 m_size;
};

// Walks the file from its start, checking every step against the bytes present.
class Walker
{
public:
    explicit Walker(ByteSource &source)
        : m_source(source)
    {
    }

    quint64 offset() const { return m_offset; }
    quint64 remaining() const
    {
        return m_offset < m_source.size() ? m_source.size() - m_offset : 0;
    }

    bool skip(quint64 n)
    {
        if (n > remaining())
            return false;
        m_offset += n;
        return true;
    }

    std::optional<unsigned char> byte()
    {
        char value = 0;
        if (!m_source.read(m_offset, &value, 1))
            return std::nullopt;
        ++m_offset;
        return static_cast<unsigned char>(value);
    }

    std::optional<quint32> uint32()
    {
        char raw[4];
        if (!m_source.read(m_offset, raw, sizeof raw))
            return std::nullopt;
        m_offset += sizeof raw;
        return qFromLittleEndian<quint32>(raw);
    }

    // A length byte, read as signed, and that many bytes. A negative length
    // consumes only its own byte (the text is then malformed, not cut).
    enum class Text { Ok, Malformed, Cut };
    Text text(std::string *bytes)
    {
        const auto length = byte();
        if (!length)
            return Text::Cut;
        const int n = static_cast<signed char>(*length);
        if (n < 0)
            return Text::Malformed;
        if (bytes) {
            bytes->resize(std::size_t(n));
            if (!m_source.read(m_offset, bytes->data(), quint64(n)))
                return Text::Cut;
            m_offset += quint64(n);
            return Text::Ok;
        }
        return skip(quint64(n)) ? Text::Ok : Text::Cut;
    }

    // A count of fixed-size records, the records skipped. A signed count
    // below 1 means none. Records that are not all there end the walk after
    // the complete ones.
    enum class Count { Unsigned, Signed };
    bool records(Count kind, quint64 recordSize, quint64 &first, quint32 &count)
    {
        const auto claimed = uint32();
        if (!claimed)
            return false;
        first = m_offset;
        quint64 wanted = *claimed;
        if (kind == Count::Signed && qint32(*claimed) < 1)
            wanted = 0;
        const quint64 present = std::min(wanted, remaining() / recordSize);
        count = quint32(present);
        m_offset += present * recordSize;
        return present == wanted;
    }

private:
    ByteSource &m_source;
    quint64 m_offset = 0;
};

enum class Depth { UpToFlag, Whole };

std::optional<SessionFileLayout> walk(ByteSource &source, Depth depth)
{
    Walker walker(source);
    std::string magic;
    if (walker.text(&magic) != Walker::Text::Ok || magic != magicText)
        return std::nullopt;
    std::string version;
    if (walker.text(&version) != Walker::Text::Ok
        || VersionText::sortsBefore(version, minimumVersion))
        return std::nullopt;

    SessionFileLayout layout;
    layout.fileSize = source.size();

    // Items 3 to 8: the points, the chrono list (its count is signed), the
    // file path, the chrono type, the video path and the video offset.
    if (!walker.records(Walker::Count::Unsigned, SessionFileLayout::pointRecordSize,
                        layout.pointsOffset, layout.pointCount))
        return layout;
    if (!walker.records(Walker::Count::Signed, SessionFileLayout::chronoRecordSize,
                        layout.chronoOffset, layout.chronoCount)
        || walker.text(nullptr) == Walker::Text::Cut || !walker.skip(chronoTypeSize)
        || walker.text(nullptr) == Walker::Text::Cut || !walker.skip(videoOffsetSize))
        return layout;

    const auto flag = walker.byte();
    if (!flag)
        return layout;
    layout.flagOffset = walker.offset() - 1;
    layout.flagNew = *flag != 0;
    layout.trailerOffset = walker.offset();
    if (depth == Depth::UpToFlag)
        return layout;

    const auto lead = walker.byte();
    if (!lead)
        return layout; // Missing: the file ends right after the flag
    if (*lead == suspensionWithSamples) {
        layout.withSamples = true;
        const bool complete = walker.records(Walker::Count::Signed,
                                             SessionFileLayout::sampleRecordSize,
                                             layout.frontOffset, layout.frontCount)
                              && walker.records(Walker::Count::Signed,
                                                SessionFileLayout::sampleRecordSize,
                                                layout.rearOffset, layout.rearCount);
        layout.suspension = complete ? SessionFileLayout::Suspension::Samples
                                     : SessionFileLayout::Suspension::Cut;
    } else if (*lead == suspensionWithoutSamples) {
        layout.suspension = walker.skip(emptyCountsSize) ? SessionFileLayout::Suspension::Empty
                                                         : SessionFileLayout::Suspension::Cut;
    } else {
        // A file from before the suspension block: the trailer starts here.
        layout.suspension = SessionFileLayout::Suspension::OldTrailer;
        return layout;
    }
    layout.trailerOffset = walker.offset();
    return layout;
}

} // namespace

std::optional<SessionFileLayout> SessionFileLayout::scan(const std::vector<unsigned char> &bytes)
{
    MemorySource source(bytes);
    return walk(source, Depth::Whole);
}

std::optional<SessionFileLayout> SessionFileLayout::scan(QIODevice &file)
{
    DeviceSource source(file);
    return walk(source, Depth::Whole);
}

std::optional<SessionFileLayout> SessionFileLayout::scanUpToFlag(QIODevice &file)
{
    DeviceSource source(file);
    return walk(source, Depth::UpToFlag);
}

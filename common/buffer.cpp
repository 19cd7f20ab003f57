/*
 * Encodes and decodes numbers and text in a byte vector, in either byte order. The numeric methods
 * go through four private templates, which pass each value through an unsigned integer of the same
 * size, so signed and floating types share the same shifts. Reads take bytes at the read offset
 * and advance it. Writes append at the end of the vector, wherever the write offset stands, and
 * advance that offset by the size written.
 */
#include "buffer.h"

#include <bit>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace {

// Sizes other than 1, 2 and 4 fall to 64 bits, where std::bit_cast refuses to compile unless the
// type has 8 bytes.
template<typename T>
using UnsignedOf = std::conditional_t<
    sizeof(T) == 1, std::uint8_t,
    std::conditional_t<sizeof(T) == 2, std::uint16_t,
                       std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;

} // namespace

Buffer::Buffer() = default;

Buffer::Buffer(const std::vector<unsigned char> &bytes)
    : m_bytes(bytes)
{
}

Buffer::Buffer(std::vector<unsigned char> &&bytes)
    : m_bytes(std::move(bytes))
{
}

Buffer::~Buffer()
{
    clear();
}

const std::string &Buffer::outOfRangeText()
{
    static const std::string text
        = "Buffer out of range (provided length greater than buffer size)";
    return text;
}

// Copies the bytes in and leaves both offsets where they were; setReadOffset(0) is what rewinds
// the reading.
void Buffer::setBuffer(std::vector<unsigned char> &bytes)
{
    if (&bytes != &m_bytes)
        m_bytes = bytes;
}

void Buffer::clear()
{
    m_bytes.clear();
    m_readOffset = 0;
    m_writeOffset = 0;
}

// Two hex digits and a space per byte, the last included: bytes 1f a0 give "1f a0 ", or "a0 1f "
// when firstToLast is false.
std::string Buffer::byteStr(bool firstToLast) const
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(m_bytes.size() * 3);
    auto append = [&](unsigned char byte) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
        text += ' ';
    };
    if (firstToLast) {
        for (unsigned char byte : m_bytes)
            append(byte);
    } else {
        for (auto it = m_bytes.rbegin(); it != m_bytes.rend(); ++it)
            append(*it);
    }
    return text;
}

// Works at the write offset, not the read offset: overwrites one existing byte with 0 or 1 and
// steps over it, never growing the vector.
void Buffer::replaceByteValueAtReadOffset(bool value)
{
    if (m_writeOffset >= m_bytes.size())
        return;
    m_bytes[m_writeOffset] = value ? 1 : 0;
    ++m_writeOffset;
}

// The read offset is not pulled back; if it now lies past the end, remaining() gives 0 and reads
// return their short result.
void Buffer::removeAllBytesFromWriteOffset()
{
    if (m_writeOffset < m_bytes.size())
        m_bytes.resize(m_writeOffset);
}

void Buffer::removeLastByteFromWriteOffset()
{
    if (m_writeOffset < m_bytes.size())
        m_bytes.erase(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_writeOffset));
}

void Buffer::removeLastByte()
{
    if (m_bytes.empty())
        return;
    m_bytes.pop_back();
    m_writeOffset = m_bytes.size() - 1;
}

template<typename T>
T Buffer::readLE()
{
    using U = UnsignedOf<T>;
    if (remaining() < sizeof(T))
        return T{};
    U raw = 0;
    // Each byte is widened to U before the shift, since a plain int could not be shifted by up to
    // 56 bits. Bytes 34 12 give 0x34 | 0x1200 = 0x1234.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        raw |= static_cast<U>(static_cast<U>(m_bytes[m_readOffset + i]) << (8 * i));
    m_readOffset += sizeof(T);
    return std::bit_cast<T>(raw);
}

template<typename T>
T Buffer::readBE()
{
    using U = UnsignedOf<T>;
    if (remaining() < sizeof(T))
        return T{};
    U raw = 0;
    // The first byte ends up highest: 12 34 gives 0x12, then 0x1200 | 0x34 = 0x1234.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        raw = static_cast<U>((raw << 8) | m_bytes[m_readOffset + i]);
    m_readOffset += sizeof(T);
    return std::bit_cast<T>(raw);
}

template<typename T>
void Buffer::writeLE(T value)
{
    auto raw = std::bit_cast<UnsignedOf<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        m_bytes.push_back(static_cast<unsigned char>(raw >> (8 * i)));
    m_writeOffset += sizeof(T);
}

template<typename T>
void Buffer::writeBE(T value)
{
    auto raw = std::bit_cast<UnsignedOf<T>>(value);
    // Tests before it decrements, so the unsigned index goes from the highest byte down to 0 and
    // stops without wrapping: 0x1234 is stored as 12 34.
    for (std::size_t i = sizeof(T); i-- > 0;)
        m_bytes.push_back(static_cast<unsigned char>(raw >> (8 * i)));
    m_writeOffset += sizeof(T);
}

bool Buffer::readBool()
{
    return readLE<unsigned char>() != 0;
}
signed char Buffer::readInt8()
{
    return readLE<signed char>();
}
unsigned char Buffer::readUInt8()
{
    return readLE<unsigned char>();
}
short Buffer::readInt16_LE()
{
    return readLE<short>();
}
short Buffer::readInt16_BE()
{
    return readBE<short>();
}
unsigned short Buffer::readUInt16_LE()
{
    return readLE<unsigned short>();
}
unsigned short Buffer::readUInt16_BE()
{
    return readBE<unsigned short>();
}
int Buffer::readInt32_LE()
{
    return readLE<int>();
}
int Buffer::readInt32_BE()
{
    return readBE<int>();
}
unsigned int Buffer::readUInt32_LE()
{
    return readLE<unsigned int>();
}
unsigned int Buffer::readUInt32_BE()
{
    return readBE<unsigned int>();
}
long long Buffer::readInt64_LE()
{
    return readLE<long long>();
}
long long Buffer::readInt64_BE()
{
    return readBE<long long>();
}
unsigned long long Buffer::readUInt64_LE()
{
    return readLE<unsigned long long>();
}
unsigned long long Buffer::readUInt64_BE()
{
    return readBE<unsigned long long>();
}
float Buffer::readFloat_LE()
{
    return readLE<float>();
}
float Buffer::readFloat_BE()
{
    return readBE<float>();
}
double Buffer::readDouble_LE()
{
    return readLE<double>();
}
double Buffer::readDouble_BE()
{
    return readBE<double>();
}

std::string Buffer::readStr(unsigned long long n)
{
    // Compared with what remains, not by adding n to the offset, a sum that a huge n could wrap.
    if (n > remaining())
        return outOfRangeText();
    std::string text(reinterpret_cast<const char *>(m_bytes.data() + m_readOffset), n);
    m_readOffset += n;
    return text;
}

std::string Buffer::readStr()
{
    return readStr(remaining());
}

// The zero byte is consumed but left out of the text; without one, the text runs to the end of the
// buffer.
std::string Buffer::ReadNullTerminatedString()
{
    std::string text;
    while (isNotEnded()) {
        const unsigned char byte = m_bytes[m_readOffset++];
        if (byte == 0)
            break;
        text += static_cast<char>(byte);
    }
    return text;
}

void Buffer::writeBool(bool value)
{
    // The explicit type keeps this to one byte: the conditional is an int, and deduction would
    // write sizeof(int) bytes.
    writeLE<unsigned char>(value ? 1 : 0);
}
void Buffer::writeInt8(char value)
{
    writeLE(value);
}
void Buffer::writeUInt8(unsigned char value)
{
    writeLE(value);
}
void Buffer::writeInt16_LE(short value)
{
    writeLE(value);
}
void Buffer::writeInt16_BE(short value)
{
    writeBE(value);
}
void Buffer::writeUInt16_LE(unsigned short value)
{
    writeLE(value);
}
void Buffer::writeUInt16_BE(unsigned short value)
{
    writeBE(value);
}
void Buffer::writeInt32_LE(int value)
{
    writeLE(value);
}
void Buffer::writeInt32_BE(int value)
{
    writeBE(value);
}
void Buffer::writeUInt32_LE(unsigned int value)
{
    writeLE(value);
}
void Buffer::writeUInt32_BE(unsigned int value)
{
    writeBE(value);
}
void Buffer::writeInt64_LE(long long value)
{
    writeLE(value);
}
void Buffer::writeInt64_BE(long long value)
{
    writeBE(value);
}
void Buffer::writeUInt64_LE(unsigned long long value)
{
    writeLE(value);
}
void Buffer::writeUInt64_BE(unsigned long long value)
{
    writeBE(value);
}
void Buffer::writeFloat_LE(float value)
{
    writeLE(value);
}
void Buffer::writeFloat_BE(float value)
{
    writeBE(value);
}
void Buffer::writeDouble_LE(double value)
{
    writeLE(value);
}
void Buffer::writeDouble_BE(double value)
{
    writeBE(value);
}

// Stores neither a length nor a terminator, so the reader must learn where the text ends some
// other way.
void Buffer::writeStr(const std::string &text)
{
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    m_writeOffset += text.size();
}

#pragma once

#include <string>
#include <vector>

// Growable byte array with independent read and write offsets. Every byte
// format of the suite (session files, track maps, link frames, raw logger
// files) is decoded and encoded through it.
//
// Reads never fail loudly: a read that does not fit returns its short result
// (0, false, 0.0 or outOfRangeText()) and leaves the read offset untouched,
// so decoders detect truncation through the offsets.
class Buffer
{
public:
    Buffer();
    explicit Buffer(const std::vector<unsigned char> &bytes);
    // Takes the bytes without copying them (a whole session file is megabytes).
    explicit Buffer(std::vector<unsigned char> &&bytes);
    ~Buffer();

    Buffer(const Buffer &) = default;
    Buffer &operator=(const Buffer &) = default;
    Buffer(Buffer &&) noexcept = default;
    Buffer &operator=(Buffer &&) noexcept = default;

    // Text returned by readStr(n) when fewer than n bytes remain.
    static const std::string &outOfRangeText();

    void setBuffer(std::vector<unsigned char> &bytes);
    const std::vector<unsigned char> &getBuffer() const { return m_bytes; }
    void clear();

    bool isEnded() const { return m_readOffset >= m_bytes.size(); }
    bool isNotEnded() const { return m_readOffset < m_bytes.size(); }
    // Strict bound: false when exactly n bytes remain. Measured on what
    // remains, so that an offset set far past the end cannot wrap the sum.
    bool canRead(unsigned short n) const { return n < remaining(); }
    // Number of bytes between the read offset and the end (0 past the end).
    unsigned long long remaining() const
    {
        return m_readOffset < m_bytes.size() ? m_bytes.size() - m_readOffset : 0;
    }

    unsigned long long getReadOffset() const { return m_readOffset; }
    void setReadOffset(unsigned long long offset) { m_readOffset = offset; }
    unsigned long long getWriteOffset() const { return m_writeOffset; }
    void setWriteOffset(unsigned long long offset) { m_writeOffset = offset; }

    std::string byteStr(bool firstToLast) const;

    // Editing at the write offset.
    void replaceByteValueAtReadOffset(bool value);
    void removeAllBytesFromWriteOffset();
    void removeLastByteFromWriteOffset();
    void removeLastByte();

    bool readBool();
    signed char readInt8();
    unsigned char readUInt8();
    short readInt16_LE();
    short readInt16_BE();
    unsigned short readUInt16_LE();
    unsigned short readUInt16_BE();
    int readInt32_LE();
    int readInt32_BE();
    unsigned int readUInt32_LE();
    unsigned int readUInt32_BE();
    long long readInt64_LE();
    long long readInt64_BE();
    unsigned long long readUInt64_LE();
    unsigned long long readUInt64_BE();
    float readFloat_LE();
    float readFloat_BE();
    double readDouble_LE();
    double readDouble_BE();

    std::string readStr(unsigned long long n);
    std::string readStr();
    std::string ReadNullTerminatedString();

    void writeBool(bool value);
    void writeInt8(char value);
    void writeUInt8(unsigned char value);
    void writeInt16_LE(short value);
    void writeInt16_BE(short value);
    void writeUInt16_LE(unsigned short value);
    void writeUInt16_BE(unsigned short value);
    void writeInt32_LE(int value);
    void writeInt32_BE(int value);
    void writeUInt32_LE(unsigned int value);
    void writeUInt32_BE(unsigned int value);
    void writeInt64_LE(long long value);
    void writeInt64_BE(long long value);
    void writeUInt64_LE(unsigned long long value);
    void writeUInt64_BE(unsigned long long value);
    void writeFloat_LE(float value);
    void writeFloat_BE(float value);
    void writeDouble_LE(double value);
    void writeDouble_BE(double value);
    void writeStr(const std::string &text);

private:
    template<typename T>
    T readLE();
    template<typename T>
    T readBE();
    template<typename T>
    void writeLE(T value);
    template<typename T>
    void writeBE(T value);

    std::vector<unsigned char> m_bytes;
    unsigned long long m_readOffset = 0;
    unsigned long long m_writeOffset = 0;
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

// One decoder under fuzzing: the promises it keeps, checked on any input,
// and the inputs the fixture builders make for it. The libFuzzer targets
// and the regression test of the normal suite run the same checks.
struct FuzzTarget
{
    const char *name;
    // Empty when every promise holds on the input; otherwise what broke.
    QString (*check)(const QByteArray &input);
    // The seed corpus.
    QList<QByteArray> (*seeds)();
};

const QList<FuzzTarget> &fuzzTargets();
// Nothing when no target has that name.
const FuzzTarget *findFuzzTarget(const QString &name);

// A path in a folder of the process's own for the files a check writes, on
// a memory file system where there is one.
QString fuzzScratchPath(const QString &fileName);

// Same value, or both not a number (a decoder passes any float through).
bool sameFloat(double a, double b);

// Takes values in turn from the front of an input; once it runs out, every
// value is zero and every byte run empty.
class FuzzInput
{
public:
    explicit FuzzInput(const QByteArray &input)
        : m_input(input)
    {
    }
    bool has(qsizetype bytes) const { return m_at + bytes <= m_input.size(); }
    unsigned char byte() { return has(1) ? static_cast<unsigned char>(m_input.at(m_at++)) : 0; }
    QByteArray bytes(qsizetype count)
    {
        const QByteArray taken = m_input.mid(m_at, count);
        m_at += taken.size();
        return taken;
    }
    // A length byte, then that many bytes as UTF-8.
    QString text() { return QString::fromUtf8(bytes(byte())); }
    QByteArray rest() { return bytes(m_input.size() - m_at); }
    // A little-endian number.
    template<typename T>
    T number()
    {
        T value{};
        if (has(qsizetype(sizeof(T)))) {
            value = qFromLittleEndian<T>(m_input.constData() + m_at);
            m_at += qsizetype(sizeof(T));
        }
        return value;
    }

private:
    const QByteArray &m_input;
    qsizetype m_at = 0;
};

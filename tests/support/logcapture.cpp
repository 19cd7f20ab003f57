/*
 * Swaps in a Qt message handler that stores each message's text and category in two lists shared
 * by the whole process. Every access takes the same lock, and the getters return copies.
 */
#include "logcapture.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

// Messages may come from any thread (a worker's diagnostics among them).
QMutex &captureLock()
{
    static QMutex lock;
    return lock;
}

QStringList &captured()
{
    static QStringList lines;
    return lines;
}

QStringList &capturedCategories()
{
    static QStringList categories;
    return categories;
}

void collect(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    const QMutexLocker locker(&captureLock());
    // Both appends happen under one lock, so an index means the same message in both lists.
    captured().append(text);
    capturedCategories().append(QString::fromLatin1(context.category));
}

} // namespace

LogCapture::LogCapture()
{
    {
        const QMutexLocker locker(&captureLock());
        captured().clear();
        capturedCategories().clear();
    }
    // The lists are emptied before the handler goes in, so no early message is lost. A second
    // capture would empty them for the first, too.
    m_previous = qInstallMessageHandler(collect);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
}

QStringList LogCapture::lines() const
{
    const QMutexLocker locker(&captureLock());
    return captured();
}

QStringList LogCapture::categories() const
{
    const QMutexLocker locker(&captureLock());
    return capturedCategories();
}

QStringList LogCapture::linesStartingWith(const QString &prefix) const
{
    QStringList lines;
    const QStringList all = this->lines();
    for (const QString &line : all) {
        if (line.startsWith(prefix))
            lines.append(line);
    }
    return lines;
}

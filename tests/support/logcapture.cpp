#include "logcapture.h"

namespace {

QStringList &captured()
{
    static QStringList lines;
    return lines;
}

void collect(QtMsgType, const QMessageLogContext &, const QString &text)
{
    captured().append(text);
}

} // namespace

LogCapture::LogCapture()
{
    captured().clear();
    m_previous = qInstallMessageHandler(collect);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
}

QStringList LogCapture::lines() const
{
    return captured();
}

QStringList LogCapture::linesStartingWith(const QString &prefix) const
{
    QStringList lines;
    for (const QString &line : captured()) {
        if (line.startsWith(prefix))
            lines.append(line);
    }
    return lines;
}

/*
 * Sends Qt's messages to a log file. start() prepares the file and installs myMessageOutput, which
 * formats each message with formatLine() and appends it. The two share logFilePath, so the path
 * must be set before the handler can run.
 */
#include "messagelog.h"

#include "userfolders.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Set once by MessageLog::start, before any other thread exists.
QString logFilePath;

QLatin1String levelWord(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QLatin1String("Debug ");
    case QtInfoMsg:
        return QLatin1String("Info ");
    case QtWarningMsg:
        return QLatin1String("Warning ");
    case QtCriticalMsg:
        return QLatin1String("Critical ");
    case QtFatalMsg:
        return QLatin1String("Fatal ");
    }
    // Reached only by a value outside the enumeration.
    return QLatin1String("Critical ");
}

} // namespace

QtMessageHandler MessageLog::start(const QString &logPath)
{
    UserFolders::makePath(QFileInfo(logPath).absolutePath());
    QFile::remove(logPath);
    logFilePath = logPath;
    // Installed last: anything logged while the folder is made or the old file removed still goes
    // to the previous handler.
    return qInstallMessageHandler(myMessageOutput);
}

QString MessageLog::path()
{
    return logFilePath;
}

QByteArray MessageLog::formatLine(QtMsgType type, const QMessageLogContext &context,
                                  const QString &message, const QDateTime &when)
{
    QString line = when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz "));
    line += levelWord(type);
    // The level word brings its own trailing space, giving for example "Warning default: text"
    // after the time.
    line += QLatin1String(context.category);
    line += QLatin1String(": ");
    line += message;
    line += QLatin1Char('\n');
    return line.toUtf8();
}

void myMessageOutput(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // One unbuffered write per line on a file opened for appending: lines
    // from two threads follow each other whole.
    QFile file(logFilePath);
    // A message that cannot be written is dropped.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return;
    file.write(MessageLog::formatLine(type, context, message, QDateTime::currentDateTime()));
}

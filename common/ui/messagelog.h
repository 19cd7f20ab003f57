#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The program's log: every message of the run, one line each, appended to
// one file that each start of the program begins anew.
class MessageLog
{
public:
    // Creates the log's folder with its parents, deletes the previous log
    // and installs myMessageOutput for logPath. Call it before the
    // application object exists. Returns the handler it replaced.
    static QtMessageHandler start(const QString &logPath);

    static QString path();

    // "yyyy-MM-dd hh:mm:ss.zzz Level category: message" and a line feed.
    static QByteArray formatLine(QtMsgType type, const QMessageLogContext &context,
                                 const QString &message, const QDateTime &when);
};

// The process-wide message handler: appends one line per message to the log.
// The file is opened for each message, so lines from any thread arrive whole.
void myMessageOutput(QtMsgType type, const QMessageLogContext &context, const QString &message);

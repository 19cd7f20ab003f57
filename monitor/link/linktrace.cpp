/*
 * Puts the current time directly in front of the text, without a separator, and logs it unquoted.
 */
#include "linktrace.h"

#include "linklog.h"

#include <QString>
#include <QTime>

void linkTrace(const QString &text)
{
    qCInfo(linkTraceLog).noquote()
        << QTime::currentTime().toString(QStringLiteral("hh:mm:ss,zzz")) + text;
}

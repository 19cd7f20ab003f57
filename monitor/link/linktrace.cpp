#include "linktrace.h"

#include <QDebug>
#include <QString>
#include <QTime>

void linkTrace(const QString &text)
{
    qInfo().noquote() << QTime::currentTime().toString(QStringLiteral("hh:mm:ss,zzz")) + text;
}

/*
 * Switches the running process to a zone by rereading TZ.
 */
#include "processtimezone.h"

#include <ctime>

void setProcessTimeZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    tzset();
}

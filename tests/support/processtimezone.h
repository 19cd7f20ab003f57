#pragma once

#include <QByteArray>

// Sets the local time zone of the whole test process (a POSIX TZ text, for
// example "<+02>-2" for UTC+2 all year). Called from a test's initMain,
// before anything reads local time.
void setProcessTimeZone(const QByteArray &zone);

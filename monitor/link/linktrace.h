#pragma once

class QString;

// One trace line of the link's flows at info level, led by the time of day
// to the millisecond ("hh:mm:ss,zzz") so that the order and pace of the
// exchanges can be read from the log.
void linkTrace(const QString &text);

/*
 * Packs calendar fields into two 16-bit words by masking and shifting.
 */
#include "fatdatetime.h"

namespace {

constexpr int fatBaseYear = 1980;

} // namespace

FatDateTime FatDateTime::pack(int year, int month, int day, int hour, int minute, int second)
{
    FatDateTime packed;
    // 15 March 2024 gives 44 << 9 | 3 << 5 | 15, or 0x586F; years past 2107 wrap.
    packed.date = quint16(((year - fatBaseYear) & 0x7F) << 9 | (month & 0x0F) << 5 | (day & 0x1F));
    packed.time = quint16((hour & 0x1F) << 11 | (minute & 0x3F) << 5 | ((second / 2) & 0x1F));
    return packed;
}

FatDateTime FatDateTime::pack(const QDateTime &time)
{
    const QDateTime utc = time.toUTC();
    return pack(utc.date().year(), utc.date().month(), utc.date().day(), utc.time().hour(),
                utc.time().minute(), utc.time().second());
}

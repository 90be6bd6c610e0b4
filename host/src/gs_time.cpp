/*
 * Formats a time as date and clock text in UTC and supplies the current time, which can be pinned
 * to a fixed value. The pinned value affects only TIGetTime; formatting works purely from its
 * argument.
 */
#include "GS/time.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <string>

namespace
{
// 0 means not pinned, so the real clock is used and time 0 itself cannot be pinned.
std::atomic<GSTime> fixed_time{0};

const char* const month_names[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
} // namespace

GSErrCode TIGetTimeString(GSTime time, char* buffer, std::uint32_t flags)
{
    if (buffer == nullptr)
        return ErrParam;
    // With none of the four format flags set, the text takes the form "1970-01-01 00:00:00", which
    // is what time 0 gives.
    if ((flags & (TI_LONG_DATE_FORMAT | TI_SHORT_DATE_FORMAT | TI_SHORT_TIME_FORMAT | TI_LONG_TIME_FORMAT)) ==
        0)
        flags = TI_SHORT_DATE_FORMAT | TI_LONG_TIME_FORMAT;
    const std::time_t seconds = static_cast<std::time_t>(time);
    std::tm parts{};
    if (gmtime_r(&seconds, &parts) == nullptr)
    {
        buffer[0] = 0;
        return ErrParam;
    }
    char date[64] = "";
    char clock[40] = "";
    // A long form asked for together with the short one wins.
    if ((flags & TI_LONG_DATE_FORMAT) != 0)
        std::snprintf(date, sizeof date, "%d %s %d", parts.tm_mday, month_names[parts.tm_mon],
                      parts.tm_year + 1900);
    else if ((flags & TI_SHORT_DATE_FORMAT) != 0)
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                      parts.tm_mday);
    if ((flags & TI_LONG_TIME_FORMAT) != 0)
        std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", parts.tm_hour, parts.tm_min, parts.tm_sec);
    else if ((flags & TI_SHORT_TIME_FORMAT) != 0)
        std::snprintf(clock, sizeof clock, "%02d:%02d", parts.tm_hour, parts.tm_min);
    std::string text = date;
    if (date[0] != 0 && clock[0] != 0)
        text += ' ';
    text += clock;
    // copy adds no terminator, so it is written separately. The buffer size is not known here: "30
    // September 2024 23:59:59" needs 27 bytes.
    text.copy(buffer, text.size());
    buffer[text.size()] = 0;
    return NoError;
}

GSTime TIGetTime()
{
    const GSTime fixed = fixed_time.load();
    return fixed != 0 ? fixed : static_cast<GSTime>(std::time(nullptr));
}

namespace vqhost
{
void set_fixed_time(GSTime time)
{
    fixed_time = time;
}
} // namespace vqhost

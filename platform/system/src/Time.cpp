#include "system/Time.h"

#include <ctime>
#include <iomanip>
#include <sstream>

ZAVUnicodeString ZAVTime::ConvertToString(const char* format) const
{
    const std::time_t seconds = m_seconds;
    std::tm fields{};
    if (gmtime_r(&seconds, &fields) == nullptr) {
        return {};
    }
    std::ostringstream text;
    text << std::put_time(&fields, format);
    return text.str();
}

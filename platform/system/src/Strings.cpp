#include "system/Strings.h"

#include <algorithm>
#include <charconv>

namespace {

template <class Number>
int ReadNumber(std::string_view text, Number& number)
{
    text.remove_prefix(std::min(text.find_first_not_of(" \t\r\n"), text.size()));
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    return std::from_chars(text.data(), text.data() + text.size(), number).ec == std::errc() ? 1 : 0;
}

} // namespace

int ZAVUnicodeString::ConvertToNum(int& number) const
{
    return ReadNumber(m_text, number);
}

int ZAVUnicodeString::ConvertToNum(unsigned& number) const
{
    return ReadNumber(m_text, number);
}

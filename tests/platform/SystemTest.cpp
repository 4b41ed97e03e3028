/*
 * Checks the basic containers and text conversions at their edges: growth, removal, a list
 * appended to itself, numbers and hex digits that must be refused.
 */
#include "system/HashMap.h"
#include "system/Hex.h"
#include "system/Lists.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

TEST(HashMap, GrowsAndKeepsInsertionOrder)
{
    platform::HashMap<int, int> map;
    // The keys are multiples of 1024, so they agree in their ten lowest bits, which is hard on a
    // table that picks slots by low bits.
    for (int i = 5000; i > 0; --i) {
        ASSERT_TRUE(map.Insert(i * 1024, i));
    }
    EXPECT_FALSE(map.Insert(1024, -1));
    map.RemoveIf([](const auto& entry) { return entry.value % 2 == 0; });

    // Removing the even values from 5000 down to 1 leaves 4999, 4997 and so on to 1, which makes
    // 2500.
    int expected = 4999;
    for (const auto& [key, value] : map) {
        ASSERT_EQ(value, expected);
        ASSERT_EQ(map.Find(key), &value);
        expected -= 2;
    }
    EXPECT_EQ(map.Size(), 2500U);
    EXPECT_FALSE(map.Contains(2048));
}

TEST(List, CountsFromOneAndSurvivesItselfAsArgument)
{
    ZAVRawCollint list = {7, 8, 7};
    list.Append(list);
    EXPECT_THAT(list, ElementsAre(7, 8, 7, 7, 8, 7));
    list.RemoveDuplicates();
    EXPECT_THAT(list, ElementsAre(7, 8));
    EXPECT_EQ(list.Locate(8), 2);
    EXPECT_THROW(list[0], std::out_of_range);
    EXPECT_THROW(list[3], std::out_of_range);
}

TEST(Text, RefusesWhatIsNoNumberOrNoHex)
{
    unsigned number = 0;
    EXPECT_EQ(ZAVUnicodeString(" 12b").ConvertToNum(number), 1);
    EXPECT_EQ(number, 12U);
    // 4294967296 is 2^32, one more than 32 bits hold.
    for (const char* text : {"", "x", "-1", "4294967296"}) {
        EXPECT_EQ(ZAVUnicodeString(text).ConvertToNum(number), 0) << text;
    }

    const std::string bytes("\0\x7F\xFF", 3);
    EXPECT_EQ(platform::FromHex(platform::ToHex(bytes)), bytes);
    for (const char* digits : {"A", "0G", "-1"}) {
        EXPECT_FALSE(platform::FromHex(digits)) << digits;
    }
}

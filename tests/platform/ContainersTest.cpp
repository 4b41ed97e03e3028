/*
 * Exercises a set that holds values by copy and a map that owns its objects, using a small value
 * type with a deliberately coarse hash.
 */
#include "core/Containers.h"

#include <gmock/gmock.h>

namespace {

class Number : public PLMCfgInObjectVal {
public:
    PLMCFG_DECLARE_TYPE;

    explicit Number(int number) : value(number) {}

    // 1 and 3 share a hash, so the set can tell them apart only through equals.
    unsigned hash() const override { return value % 2; }
    unsigned char equals(const PLMCfgInObjectVal& other) const override
    {
        return value == static_cast<const Number&>(other).value;
    }
    // Ignores the buffer argument and allocates on the heap, so the result has to be deleted by
    // whoever receives it.
    PLMCfgInObjectVal& clone(char*) const override { return *new Number(value); }

    int value;
};

PLMCFG_DEFINE_TYPE(Number, PLMCfgInObjectVal)

} // namespace

TEST(Containers, ASetOfValuesKeepsOneCopyOfEach)
{
    PLMCfgInSetVal<Number> set;
    for (const int value : {3, 1, 3, 2, 1}) {
        set.Put(Number(value));
    }
    std::vector<int> values;
    for (const auto& number : set) {
        values.push_back(number->value);
    }
    // First insertion decides the order; the second 3 and 1 add nothing.
    EXPECT_THAT(values, testing::ElementsAre(3, 1, 2));
}

TEST(Containers, AnOwningMapHandsAnObjectOver)
{
    PLMCfgInMap<PLMCfgInString, std::unique_ptr<PLMCfgInObject>> map;
    map.Put("seven", std::make_unique<Number>(7));
    EXPECT_NE(platform::Cast<PLMCfgInObjectVal>(map.Get("seven")), nullptr);
    EXPECT_EQ(platform::Cast<Number>(map.Get("eight")), nullptr);
    EXPECT_EQ(map.Remove("eight"), nullptr);

    const auto taken = map.Remove("seven");
    EXPECT_EQ(platform::Cast<Number>(taken.get())->value, 7);
    EXPECT_EQ(map.GetLength(), 0);
}

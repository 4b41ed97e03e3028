#include "Ids.h"

#include "ZAVListValZAVCfgDictionaryInfo.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using List = ZAVListValZAVCfgDictionaryInfo;

static_assert(std::forward_iterator<List::iterator> && std::forward_iterator<List::const_iterator>);

/// 'a' and 'A' are equal elements that a test can still tell apart.
ZAVCfgDictionaryInfo Element(char letter)
{
    ZAVCfgDictionaryInfo element;
    element.pid = std::string(1, letter);
    element.plmid = IdOf(static_cast<char>(std::toupper(letter)));
    return element;
}

List ListOf(std::string_view letters)
{
    List list;
    for (const char letter : letters) {
        list.Append(Element(letter));
    }
    return list;
}

/// A default element shows as '_'.
std::string Letters(const List& list)
{
    std::string letters;
    for (const ZAVCfgDictionaryInfo& element : list) {
        letters += element.pid.IsEmpty() ? "_" : element.pid.View();
    }
    return letters;
}

} // namespace

TEST(ValueList, OwnsCopiesThatStayInPlace)
{
    List list(1, 0);
    EXPECT_EQ(list.Size(), 0);
    EXPECT_EQ(List(-1).Size(), 0);

    list.Append(Element('A'));
    const ZAVCfgDictionaryInfo* first = &list[1];
    list.Append(ListOf("BCD"));
    const List& itself = list;
    list = itself;
    EXPECT_EQ(&list[1], first);

    List assigned = ListOf("XY");
    assigned = list;
    const List copied(list);
    for (ZAVCfgDictionaryInfo& element : list) {
        element.pid = "z";
    }
    EXPECT_EQ(Letters(list), "zzzz");
    EXPECT_EQ(Letters(assigned), "ABCD");
    EXPECT_EQ(Letters(copied), "ABCD");
}

TEST(ValueList, ComparesIdentifiersInOrder)
{
    EXPECT_TRUE(List() == List(8));
    EXPECT_TRUE(ListOf("AB") == ListOf("ab"));
    for (const char* other : {"BA", "A", "ABC", ""}) {
        EXPECT_TRUE(ListOf("AB") != ListOf(other)) << other;
    }
}

TEST(ValueList, EditsAlsoWithItselfOrItsElementsAsArgument)
{
    const std::pair<std::function<void(List&)>, std::string> cases[] = {
        {[](List& list) { list.Append(list); }, "ABCABC"},
        {[](List& list) { list.InsertAt(1, list[3]); }, "CABC"},
        {[](List& list) { list.InsertAt(4, list[1]); }, "ABCA"},
        {[](List& list) { list.InsertBefore(3, list[1]); }, "ABAC"},
        {[](List& list) { list.InsertAfter(0, list[2]); }, "BABC"},
        {[](List& list) { list.InsertAfter(3, list[2]); }, "ABCB"},
        {[](List& list) { list.Replace(1, list[3]); }, "CBC"},
        {[](List& list) { list.Replace(2, list[2]); }, "ABC"},
        {[](List& list) { list.Swap(1, 3); }, "CBA"},
        {[](List& list) { list.Swap(2, 2); }, "ABC"},
        {[](List& list) { list.Size(6, &list[2]); }, "ABCBBB"},
        {[](List& list) { list.Size(5, nullptr); }, "ABC__"},
        {[](List& list) { list.Size(1, &list[3]); }, "A"},
        {[](List& list) { list.RemovePosition(2); }, "AC"},
        {[](List& list) { EXPECT_EQ(list.RemoveValue(list[3]), 3); }, "AB"},
        {[](List& list) { EXPECT_EQ(list.Remove(list), 3); }, ""},
        {[](List& list) { list.RemoveAll(ZAVCollec::KeepStorage); }, ""},
        {[](List& list) { List::Intersection(list, list, list); }, "ABCCBA"},
    };
    for (const auto& [edit, expected] : cases) {
        List list = ListOf("ABC");
        edit(list);
        EXPECT_EQ(Letters(list), expected);
    }
}

TEST(ValueList, APositionOutsideItThrowsAndChangesNothing)
{
    List list = ListOf("AB");
    const ZAVCfgDictionaryInfo element = Element('X');
    for (const int position : {INT_MIN, 0, 3, INT_MAX}) {
        EXPECT_THROW(list[position], std::out_of_range);
        EXPECT_THROW(list.Replace(position, element), std::out_of_range);
        EXPECT_THROW(list.RemovePosition(position), std::out_of_range);
        EXPECT_THROW(list.Swap(1, position), std::out_of_range);
    }
    EXPECT_THROW(list.InsertAt(0, element), std::out_of_range);
    EXPECT_THROW(list.InsertAt(4, element), std::out_of_range);
    EXPECT_THROW(list.InsertAfter(3, element), std::out_of_range);
    EXPECT_THROW(list.Size(-1, &element), std::out_of_range);
    EXPECT_EQ(Letters(list), "AB");
}

TEST(ValueList, FindsAndRemovesTheFirstEqualElements)
{
    List list = ListOf("ABaCAb");
    const ZAVCfgDictionaryInfo a = Element('A');
    EXPECT_EQ(list.Locate(a, -5), 1);
    EXPECT_EQ(list.Locate(a, 3), 3);
    EXPECT_EQ(list.Locate(a, 6), 0);
    EXPECT_EQ(list.Locate(a, 7), 0);
    EXPECT_EQ(list.NbOccur(a), 3);

    EXPECT_EQ(list.RemoveValue(Element('D')), 0);
    EXPECT_EQ(list.RemoveValue(Element('b')), 2);
    EXPECT_EQ(list.Remove(ListOf("CADCA")), 3);
    EXPECT_EQ(Letters(list), "Ab");
}

TEST(ValueList, RemovesDuplicatesGroupedByTheElementKept)
{
    List list = ListOf("ABbaCa");
    List removed = ListOf("X");
    list.RemoveDuplicates(removed);
    EXPECT_EQ(Letters(list), "ABC");
    EXPECT_EQ(Letters(removed), "Xaab");

    list = ListOf("ABbaCa");
    list.RemoveDuplicates(list);
    EXPECT_EQ(Letters(list), "ABCaab");
    EXPECT_EQ(list.RemoveDuplicates(), 3);
    EXPECT_EQ(Letters(list), "ABC");
}

TEST(ValueList, IntersectionAppendsFromLastToFirst)
{
    List common = ListOf("X");
    List::Intersection(ListOf("ABCa"), ListOf("ccA"), common);
    EXPECT_EQ(Letters(common), "XaCA");
}

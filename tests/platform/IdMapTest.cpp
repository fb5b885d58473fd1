// The id map of the tree load: ids found as themselves at any size, the first value kept.

#include "platform/IdMap.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

TEST(IdMap, FindsEveryIdItHoldsAndNoOther)
{
    CIdMap empty;
    EXPECT_EQ(nullptr, empty.Find(0));

    // Ids sharing their low bits, negative ids, the extremes and a run of neighbours: more than
    // the map first makes room for.
    std::vector<int32_t> ids{INT32_MIN, INT32_MAX, 0};
    for (int32_t step = 1; step <= 3000; ++step)
        ids.insert(ids.end(), {step * 65536, -step, 1000000 + step});
    CIdMap map;
    for (std::size_t index = 0; index < ids.size(); ++index)
        ASSERT_TRUE(map.Insert(ids[index], static_cast<int32_t>(index))) << ids[index];
    EXPECT_EQ(ids.size(), map.GetCount());
    for (std::size_t index = 0; index < ids.size(); ++index)
    {
        const int32_t* value = map.Find(ids[index]);
        ASSERT_NE(nullptr, value) << ids[index];
        EXPECT_EQ(static_cast<int32_t>(index), *value) << ids[index];
    }
    for (const int32_t absent : {1, 65537, -3001, 1003001})
        EXPECT_EQ(nullptr, map.Find(absent)) << absent;
}

TEST(IdMap, ASecondInsertOfAnIdKeepsTheFirstValue)
{
    CIdMap map;
    map.Reserve(5000);
    EXPECT_TRUE(map.Insert(7, 1));
    EXPECT_FALSE(map.Insert(7, 2));
    EXPECT_EQ(1, *map.Find(7));
    EXPECT_EQ(1u, map.GetCount());
}

TEST(IdMap, MapsAreEqualWithTheSameIdsAndValuesInAnyOrder)
{
    struct SCase
    {
        CIdMap other;
        bool equal;
    };
    const CIdMap map{{1, 0}, {2, 1}, {-4, 2}};
    const SCase cases[] = {
        {{{-4, 2}, {1, 0}, {2, 1}}, true},          {{{1, 0}, {2, 1}}, false},
        {{{1, 0}, {2, 1}, {-4, 3}}, false},         {{{1, 0}, {2, 1}, {4, 2}}, false},
        {{{1, 0}, {2, 1}, {-4, 2}, {5, 0}}, false},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(c.equal, map == c.other);
        EXPECT_EQ(c.equal, c.other == map);
    }
}

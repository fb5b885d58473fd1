// The tree text: parents as the program's tree build reads them, and the flat form of imports.

#include "components/vhkvcfg/KvTreeText.h"

#include <gtest/gtest.h>

TEST(KvTreeText, ParentsFollowTheTreeBuild)
{
    struct SCase
    {
        const char* text;
        TKvTreeParents parents;
    };
    const SCase cases[] = {
        {"", {{1, 0}}},
        {"1=2,0;2=3;3=0", {{1, 0}, {2, 1}, {3, 2}}},
        {"1=2;2=0,4;4=0", {{1, 0}, {2, 1}, {4, 1}}},
        {"1=5;5=5", {{1, 0}, {5, 1}}},
        {"1=5;5=6,5", {{1, 0}, {5, 1}, {6, 5}}},
        {"1=2;;3=4", {{1, 0}, {2, 1}}},
        {"1=7;7=8;7=9", {{1, 0}, {7, 1}, {8, 7}}},
        {"0=3;x=3;1=2", {{1, 0}, {2, 1}}},
        // A listed sibling's own chain is replaced by the next listed sibling.
        {"1=2;2=0,3,4;3=0,9", {{1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        // The last listed sibling keeps its own chain.
        {"1=2;2=0,3;3=0,9", {{1, 0}, {2, 1}, {3, 1}, {9, 1}}},
        {"1=2;2=3;3=2", {{1, 0}, {2, 1}, {3, 2}}},
        {"1= 2 ;2=0, 3", {{1, 0}, {2, 1}, {3, 1}}},
        // An empty child field still lets the siblings count.
        {"1=2;2=,5", {{1, 0}, {2, 1}, {5, 1}}},
        // The child's branch is walked before the siblings: 4 is found below 3 first.
        {"1=2;2=3,4;3=4", {{1, 0}, {2, 1}, {3, 2}, {4, 3}}},
        // Line breaks, tabs and blanks between entries and before numbers are skipped.
        {"1=2;\n2=3", {{1, 0}, {2, 1}, {3, 2}}},
        {"1=2;\r\n2=3;\r\n\t3=0,\n4", {{1, 0}, {2, 1}, {3, 2}, {4, 2}}},
        // Nodes beside the root are top-level nodes, with their own branches.
        {"1=0,2;2=3", {{1, 0}, {2, 0}, {3, 2}}},
        // Siblings are one level: a long sibling list reaches every node.
        {"1=2;2=0,3,4,5,6,7", {{1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.parents, ComputeTreeParents(c.text, 1)) << c.text;
}

TEST(KvTreeText, DeepTextsAreWalkedWholeAndLoopsEnd)
{
    std::string text;
    for (int id = 1; id < 5000; ++id)
        text += std::to_string(id) + "=" + std::to_string(id + 1) + ";";
    TKvTreeParents parents = ComputeTreeParents(text, 1);
    EXPECT_EQ(5000u, parents.GetCount());
    ASSERT_NE(nullptr, parents.Find(5000));
    EXPECT_EQ(4999, *parents.Find(5000));

    // The last node leads back to the root: each id is still placed once.
    parents = ComputeTreeParents(text + "5000=1", 1);
    EXPECT_EQ(5000u, parents.GetCount());
    ASSERT_NE(nullptr, parents.Find(1));
    EXPECT_EQ(0, *parents.Find(1));
}

TEST(KvTreeText, FlatFormNamesFirstChildrenAndTheirSiblings)
{
    struct SCase
    {
        const char* label;
        std::vector<std::pair<int32_t, int32_t>> nodes;
        const char* text;
    };
    const SCase cases[] = {
        {"no nodes", {}, ""},
        {"root only", {{1, 0}}, ""},
        {"chain", {{1, 0}, {2, 1}, {3, 2}}, "1=2;2=3"},
        {"siblings", {{1, 0}, {2, 1}, {4, 1}, {9, 1}}, "1=2;2=0,4,9"},
        {"nested", {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 1}, {6, 5}}, "1=2;2=3,5;3=0,4;5=6"},
        {"children before parents", {{3, 2}, {1, 0}, {2, 1}}, "1=2;2=3"},
    };
    for (const SCase& c : cases)
    {
        std::string text = MakeTreeText(c.nodes);
        EXPECT_EQ(c.text, text) << c.label;
        // Read back the way the program builds its tree, every node has its parent again.
        TKvTreeParents expected;
        for (const auto& [id, parent] : c.nodes)
            expected.Insert(id, parent);
        if (expected.GetCount() == 0)
            expected.Insert(1, 0);
        EXPECT_EQ(expected, ComputeTreeParents(text, 1)) << c.label;
    }
}

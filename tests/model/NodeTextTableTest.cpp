/*
 * Tests the shared text table and CKvNodeText. The table is reached through static Add, Get and
 * Release on numbered slots, so each direct test gives back every slot it takes. CKvNodeText is
 * used to fill more slots than one chunk holds and to make and drop texts from several threads at
 * once.
 */
#include "model/KvNodeText.h"
#include "model/KvNodeTextTable.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
TEST(NodeTextTable, HoldsACopyOfTheGivenBytesEndedByANul)
{
    char text[] = "abcdef";
    // Add copies only the first 3 bytes and ends them with a NUL; the later change to text must
    // not show through.
    const uint32_t slot = CKvNodeTextTable::Add(text, 3);
    text[0] = 'x';
    EXPECT_STREQ("abc", CKvNodeTextTable::Get(slot));
    CKvNodeTextTable::Release(slot);
}

TEST(NodeTextTable, AGivenBackSlotIsHandedOutAgain)
{
    const uint32_t first = CKvNodeTextTable::Add("one", 3);
    const uint32_t second = CKvNodeTextTable::Add("two", 3);
    // Slot 0 is never handed out.
    EXPECT_NE(0u, first);
    EXPECT_NE(first, second);
    CKvNodeTextTable::Release(first);
    // With no other Add in between, the slot given back is the one handed out next.
    const uint32_t again = CKvNodeTextTable::Add("three", 5);
    EXPECT_EQ(first, again);
    EXPECT_STREQ("three", CKvNodeTextTable::Get(again));
    EXPECT_STREQ("two", CKvNodeTextTable::Get(second));
    CKvNodeTextTable::Release(again);
    CKvNodeTextTable::Release(second);
}

// More texts than one chunk of slots holds, each kept apart.
TEST(NodeTextTable, TextsBeyondTheFirstChunkKeepTheirContent)
{
    // All 70,000 texts stay alive together, so none of their slots can be handed out again.
    std::vector<CKvNodeText> texts(70000);
    for (std::size_t index = 0; index < texts.size(); ++index)
        texts[index] = std::to_string(index).c_str();
    // Checks a sample of every 997th text, plus the last one below.
    for (std::size_t index = 0; index < texts.size(); index += 997)
        EXPECT_EQ(std::to_string(index), texts[index].GetText());
    EXPECT_EQ(std::to_string(texts.size() - 1), texts.back().GetText());
}

// Threads that make and drop texts of their own at the same time keep every text intact.
TEST(NodeTextTable, ThreadsMakingTextsAtOnceKeepEachTextIntact)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
    {
        threads.emplace_back(
            [thread, &wrong]
            {
                // Each thread reuses 16 texts round-robin, so every assignment drops an old text
                // while the other threads make new ones.
                std::vector<CKvNodeText> texts(16);
                for (int round = 0; round < kRounds; ++round)
                {
                    const std::string expected =
                        std::to_string(thread) + ":" + std::to_string(round);
                    CKvNodeText& text = texts[static_cast<std::size_t>(round) % texts.size()];
                    text = expected.c_str();
                    // Each thread counts mismatches in its own element of wrong, so no counter is
                    // shared between threads.
                    wrong[static_cast<std::size_t>(thread)] += expected != text.GetText();
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(std::vector<int>(kThreads, 0), wrong);
}

TEST(NodeText, MovesAndAssignmentsFromItsOwnTextKeepTheContent)
{
    CKvNodeText text("Rack 12");
    // The new value is a pointer into the text's own content: "Rack 12" + 5 is "12".
    text.Assign(text.GetText() + 5);
    EXPECT_STREQ("12", text.GetText());
    CKvNodeText moved(std::move(text));
    EXPECT_STREQ("12", moved.GetText());
    // The moved-from text is left empty.
    EXPECT_EQ(1, text.IsEmpty());
    CKvNodeText other("other");
    other = std::move(moved);
    EXPECT_STREQ("12", other.GetText());
    CKvNodeText& same = other;
    // Moving a text onto itself must keep its content.
    other = std::move(same);
    EXPECT_STREQ("12", other.GetText());
    other = "";
    EXPECT_EQ(1, other.IsEmpty());
    EXPECT_STREQ("", other.GetText());
}
} // namespace

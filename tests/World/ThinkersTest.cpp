// SPDX-License-Identifier: GPL-2.0-or-later
#include "World/Thinkers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
    struct Probe {
        char name;
        uint32_t runs;
        Probe* pToAdd;    // Added by this thinker on its next run, then cleared
        bool bRemoveSelf;
        bool bRemoveSelfAtOnce;
    };

    std::string gOrder;

    void probeThink(void* const pThinker) noexcept {
        Probe& probe = *(Probe*) pThinker;
        probe.runs += 1;
        gOrder += probe.name;

        if (probe.bRemoveSelf) {
            RemoveThinker(&probe);
        }

        if (probe.bRemoveSelfAtOnce) {
            RemoveMeThink(&probe);
        }
    }

    Probe& addProbe(const char name) {
        Probe& probe = *(Probe*) AddThinker(probeThink, sizeof(Probe));
        probe.name = name;
        return probe;
    }

    // Adds a thinker named after itself, in lower case, on its first run
    void spawningThink(void* const pThinker) noexcept {
        Probe& probe = *(Probe*) pThinker;
        gOrder += probe.name;

        if (probe.runs++ == 0) {
            addProbe((char) (probe.name - 'A' + 'a'));
        }
    }

    class ThinkersTest : public testing::Test {
    protected:
        void SetUp() override {
            InitThinkers();
            gOrder.clear();
        }
        void TearDown() override {
            InitThinkers();
        }
    };
}

TEST(ThinkersRingTest, WorksBeforeInitThinkers) {
    // A zeroed anchor is an empty ring: running it does nothing, adding to it works
    thinker_t saved = gThinkerCap;
    gThinkerCap = thinker_t{};
    RunThinkers();
    gOrder.clear();
    addProbe('a');
    RunThinkers();
    EXPECT_EQ(gOrder, "a");
    InitThinkers();
    (void) saved;
}

TEST_F(ThinkersTest, RemovalIsDeferredToTheNextTurn) {
    Probe& a = addProbe('a');
    Probe& b = addProbe('b');
    addProbe('c');
    b.bRemoveSelf = true;

    RunThinkers();
    EXPECT_EQ(gOrder, "abc");
    RunThinkers();
    EXPECT_EQ(gOrder, "abcac");    // b's block was freed in its place, c still ran
    EXPECT_EQ(a.runs, 2u);

    // A thinker may also unlink itself at once
    a.bRemoveSelfAtOnce = true;
    RunThinkers();
    RunThinkers();
    EXPECT_EQ(gOrder, "abcacacc");
}

TEST_F(ThinkersTest, AddedThinkersRunInTheSameWalkUnlessAddedByTheLast) {
    // Added in the middle of the ring: runs in the same walk
    Probe& first = *(Probe*) AddThinker(spawningThink, sizeof(Probe));
    first.name = 'A';
    addProbe('m');
    RunThinkers();
    EXPECT_EQ(gOrder, "Ama");

    // Added by the last thinker: its remembered next was already the anchor
    InitThinkers();
    gOrder.clear();
    addProbe('m');
    Probe& last = *(Probe*) AddThinker(spawningThink, sizeof(Probe));
    last.name = 'Z';
    RunThinkers();
    EXPECT_EQ(gOrder, "mZ");
    RunThinkers();
    EXPECT_EQ(gOrder, "mZmZz");
}

TEST_F(ThinkersTest, ChangedAndStoppedThinkers) {
    Probe& a = addProbe('a');
    addProbe('b');
    ChangeThinkCode(&a, nullptr);
    RunThinkers();
    EXPECT_EQ(gOrder, "b");
    ChangeThinkCode(&a, probeThink);
    RunThinkers();
    EXPECT_EQ(gOrder, "bab");

    // Payloads are zero-filled and aligned
    void* const pPayload = AddThinker(nullptr, 64);
    EXPECT_EQ(((uintptr_t) pPayload) % 16, 0u);
    EXPECT_EQ(std::string(64, '\0'), std::string((const char*) pPayload, 64));
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The demo disc's sprites against the game's state and thing tables: every frame a state names
// exists, turning frames carry their direction and mirror as the format says, feet stand on the floor
#include "demo/DemoSprites.h"

#include "GFX/Sprites.h"
#include "Things/Info.h"
#include "Things/MapObj.h"
#include "Things/States.h"
#include "support/DiscBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace {
    // Owns a sprite's encoded bytes together with what was decoded from them, as a test compares
    // the two. The sprite starts out empty so the destructor has defined values to work on. A copy
    // would free the same sprite twice, so the cache holds each one through a pointer.
    struct DecodedSprite {
        DiscWriter::Bytes bytes;
        Sprite sprite = { nullptr, 0, 0 };

        ~DecodedSprite() {
            Sprites::freeSprite(sprite);
        }
    };

    // Each demo sprite decoded once by the game's reader
    const DecodedSprite& demoSprite(const uint32_t resourceNum) {
        // Shared by both tests and kept until the program ends, so the returned references stay
        // valid while further sprites are added.
        static std::map<uint32_t, std::unique_ptr<DecodedSprite>> gCache;
        std::unique_ptr<DecodedSprite>& pEntry = gCache[resourceNum];

        // The entry is stored before decoding, so a sprite that fails is reported once and then
        // handed out again as it is.
        if (!pEntry) {
            pEntry = std::make_unique<DecodedSprite>();
            pEntry->bytes = DemoSprites::buildDemoSprite(resourceNum);
            char error[256];
            EXPECT_TRUE(Sprites::decodeSprite(
                (const std::byte*) pEntry->bytes.data(), (uint32_t) pEntry->bytes.size(), pEntry->sprite, error))
                << "sprite " << resourceNum << ": " << error;
        }

        return *pEntry;
    }

    // The range is half open: END_RESOURCE_NUM itself is no longer a thing sprite.
    bool isThingSprite(const uint32_t resourceNum) {
        return resourceNum >= DemoSprites::FIRST_RESOURCE_NUM && resourceNum < DemoSprites::END_RESOURCE_NUM;
    }

    // The direction a turning picture carries in its top two rows (-1 if unreadable)
    int32_t directionCode(const SpriteFrameAngle& view) {
        // Three marks, 3 columns apart, hold one bit each, lowest first. Pixels are stored column
        // by column, so column times height is the index of a column's top pixel. A mark must be
        // opaque (bit 15); its bit is set when the 5-bit red value is 24 or more. Reds of 31, 31
        // and 0 give 1 + 2 = 3.
        int32_t code = 0;
        for (uint32_t b = 0; b < 3; ++b) {
            const uint16_t px = view.pTexture[(size_t) (DemoSprites::VIEW_CODE_FIRST_COLUMN + 3 * b) * view.height];
            if (!(px & 0x8000))
                return -1;
            const uint32_t red = (px >> 10) & 31;
            code |= (red >= 24) ? (1 << b) : 0;
        }
        return code;
    }

    // The highest red, green or blue value, from 0 to 31, among the opaque pixels; 0 if there are
    // none.
    uint32_t brightestChannel(const SpriteFrameAngle& view) {
        uint32_t brightest = 0;
        for (size_t i = 0; i < (size_t) view.width * view.height; ++i) {
            const uint16_t px = view.pTexture[i];
            if (px & 0x8000)
                brightest = std::max({ brightest, (px >> 10) & 31u, (px >> 5) & 31u, px & 31u });
        }
        return brightest;
    }
}

TEST(DemoSprites, EveryStateFrameExistsAndEachSpriteHoldsNoMore) {
    // Storing the frame plus 1 makes the entry comparable with a frame count: if 3 is the highest
    // frame named, the sprite must hold 4.
    std::map<uint32_t, uint32_t> framesNamed;    // Sprite -> highest frame named + 1

    for (uint32_t s = 0; s < NUMSTATES; ++s) {
        uint32_t resourceNum, frameNum;
        bool bFullBright;
        gStates[s].decomposeSpriteFrameFieldComponents(resourceNum, frameNum, bFullBright);

        if (!isThingSprite(resourceNum))
            continue;    // The weapon overlays are images of another kind

        SCOPED_TRACE(testing::Message() << "state " << s << ", sprite " << resourceNum << " frame " << frameNum);
        const DecodedSprite& decoded = demoSprite(resourceNum);
        // Has to stop the test on failure, because the frame number is used as an index into
        // pFrames below.
        ASSERT_LT(frameNum, decoded.sprite.numFrames);
        framesNamed[resourceNum] = std::max(framesNamed[resourceNum], frameNum + 1);

        // Full-bright frames are drawn in glowing colours
        if (bFullBright) {
            EXPECT_GE(brightestChannel(decoded.sprite.pFrames[frameNum].angles[0]), 26u);
        }
    }

    // Every thing sprite is named by some state and holds exactly the frames named
    for (uint32_t r = DemoSprites::FIRST_RESOURCE_NUM; r < DemoSprites::END_RESOURCE_NUM; ++r) {
        SCOPED_TRACE(r);
        // Checked with count() first, since the [] below would quietly add a missing sprite with 0
        // frames.
        ASSERT_EQ(framesNamed.count(r), 1u);
        EXPECT_EQ(demoSprite(r).sprite.numFrames, framesNamed[r]);

        // Frame 0 follows the frame table directly
        const DecodedSprite& decoded = demoSprite(r);
        // The table has one 4-byte big-endian entry per frame, so with 3 frames the first offset
        // must be 12. The mask leaves out the bits of the entry that are not part of the offset.
        EXPECT_EQ(DiscBytes::getBE32(decoded.bytes, 0) & Sprites::FRAME_OFFSET_MASK, 4 * decoded.sprite.numFrames);
    }
}

TEST(DemoSprites, TurningFramesCarryTheirDirectionAndMirrorAndFeetStandOnTheFloor) {
    // The monsters' standing, walking, attacking and hurt frames turn with the viewer
    std::set<std::pair<uint32_t, uint32_t>> mustTurn;
    // Collects pairs of sprite and frame from the first state of each of these chains. The set
    // merges frames shared by several states or monsters.
    for (const mobjinfo_t& info : gMObjInfo) {
        if (!(info.flags & MF_COUNTKILL))
            continue;
        for (const state_t* pState :
             { info.spawnstate, info.seestate, info.painstate, info.missilestate, info.meleestate }) {
            if (pState)
                mustTurn.insert({ pState->SpriteFrame >> FF_SPRITESHIFT, pState->SpriteFrame & FF_FRAMEMASK });
        }
    }
    // Guards against an almost empty set, with which the checks below would pass without testing
    // much.
    ASSERT_GE(mustTurn.size(), 10u);

    uint32_t numTurning = 0;
    for (uint32_t r = DemoSprites::FIRST_RESOURCE_NUM; r < DemoSprites::END_RESOURCE_NUM; ++r) {
        const Sprite& sprite = demoSprite(r).sprite;

        for (uint32_t f = 0; f < sprite.numFrames; ++f) {
            SCOPED_TRACE(testing::Message() << "sprite " << r << " frame " << f);
            const SpriteFrame& frame = sprite.pFrames[f];

            for (const SpriteFrameAngle& view : frame.angles) {
                EXPECT_EQ(view.topOffset, (int32_t) view.height - 4);    // The renderer adds 4 above
                // Integer division: a picture 41 wide has its left offset at 20.
                EXPECT_EQ(view.leftOffset, view.width / 2);
            }

            // Directions 0 and 4 are opposite views. If they share one picture the frame is taken
            // as not turning, and all its directions must then show that picture unflipped.
            const bool bTurning = (frame.angles[0].pTexture != frame.angles[4].pTexture);
            // Checked one way only: frames outside the set may turn as well.
            if (mustTurn.count({ r, f })) {
                EXPECT_TRUE(bTurning);
            }
            if (!bTurning) {
                for (const SpriteFrameAngle& view : frame.angles) {
                    EXPECT_EQ(view.pTexture, frame.angles[0].pTexture);
                    EXPECT_EQ(view.flipped, 0u);
                }
                continue;
            }

            ++numTurning;
            std::set<const uint16_t*> pictures;
            for (uint32_t d = 0; d < 8; ++d) {
                SCOPED_TRACE(d);
                const SpriteFrameAngle& view = frame.angles[d];
                // Directions 5, 6 and 7 reuse the pictures of 3, 2 and 1, so the code read from
                // them is 8 - d. An unreadable code of -1 matches no direction.
                EXPECT_EQ(directionCode(view), (int32_t) ((d <= 4) ? d : 8 - d));
                EXPECT_EQ(view.flipped, (d > 4) ? 1u : 0u);
                if (d > 4) {
                    EXPECT_EQ(view.pTexture, frame.angles[8 - d].pTexture);
                }
                pictures.insert(view.pTexture);
            }
            // Eight directions share exactly five pictures, which also proves that those of
            // directions 0 to 4 all differ.
            EXPECT_EQ(pictures.size(), 5u);
        }
    }
    EXPECT_GE(numTurning, mustTurn.size());
}

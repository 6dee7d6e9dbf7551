// SPDX-License-Identifier: GPL-2.0-or-later
#include "BenchFrame.h"

#include "GFX/DrawThreads.h"
#include "Renderer/Renderer.h"
#include "World/Game.h"
#include "World/BlockMap.h"
#include "Things/Info.h"
#include "Things/Player.h"
#include "Things/States.h"
#include "UI/MapViewer.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace BenchFrame {
    void drawView(const CameraView& view) noexcept {
        // A full turn is 2^32 angle units, so 45 degrees gives 0x20000000. Going through int64_t
        // keeps angles from 180 degrees up, such as 225 (0xA0000000), which do not fit a signed
        // 32-bit integer.
        const angle_t angle = (angle_t) (int64_t) (view.degrees / 360.0 * 4294967296.0);
        Renderer::
            drawView(floatToFixed16(view.x), floatToFixed16(view.y), MapViewer::getEyeZ(view.x, view.y), angle, 0);
    }

    void placePlayer(const CameraView& view) noexcept {
        mobj_t& body = *gPlayer.mo;
        // The body is unlinked while its old coordinates still stand and linked again after the
        // move, since the map's thing lists are found by position.
        UnsetThingPosition(body);
        body.x = floatToFixed16(view.x);
        body.y = floatToFixed16(view.y);
        body.angle = (angle_t) (int64_t) (view.degrees / 360.0 * 4294967296.0);
        SetThingPosition(body);
        gPlayer.viewz = MapViewer::getEyeZ(view.x, view.y);
        gPlayer.extralight = 1;
        gPlayer.psprites[ps_weapon] = { &gStates[S_CHAIN1], 4, 0, 32 };
        gPlayer.psprites[ps_flash] = { &gStates[S_CHAINFLASH1], 4, 0, 32 };
    }

    std::vector<mobj_t*> spawnCrowd() {
        constexpr mobjtype_t TYPES[] = { MT_POSSESSED, MT_SHOTGUY, MT_TROOP,  MT_SERGEANT, MT_SHADOWS, MT_HEAD,
                                         MT_BRUISER,   MT_SKULL,   MT_BARREL, MT_MISC2,    MT_MISC11,  MT_CLIP,
                                         MT_MISC33,    MT_MISC34,  MT_MISC29, MT_DEADIMP };
        std::vector<mobj_t*> crowd;
        uint32_t i = 0;

        for (int32_t gy = 0; gy < 9; ++gy) {
            for (int32_t gx = 0; gx < 9; ++gx, ++i) {
                // Rows and columns are shifted so that things do not line up: row 1 moves 37 units
                // in x, row 2 moves 24 (74 % 50). The largest x is 1936 and the largest y 1921,
                // inside the hall.
                const float x = 160.0f + (float) gx * 216.0f + (float) ((gy * 37) % 50);
                const float y = 140.0f + (float) gy * 216.0f + (float) ((gx * 53) % 60);
                mobj_t& mobj =
                    SpawnMObj(floatToFixed16(x), floatToFixed16(y), ONFLOORZ, gMObjInfo[TYPES[i % std::size(TYPES)]]);
                // Steps of about 43.6 degrees; the unsigned product wraps past a full turn (i = 9
                // gives 0x17000000), and no two of the 81 things get the same angle.
                mobj.angle = i * 0x1F000000u;
                crowd.push_back(&mobj);
            }
        }

        return crowd;
    }

    // Takes each pointer from spawnCrowd once, while the level it was spawned in is still loaded.
    void removeCrowd(const std::vector<mobj_t*>& crowd) {
        for (mobj_t* const pMObj : crowd) {
            P_RemoveMobj(*pMObj);
        }
    }

    double wallNs() noexcept {
        return (double) std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    double threadCpuNs() noexcept {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return (double) ts.tv_sec * 1e9 + (double) ts.tv_nsec;
    }

    // Job times gathered before construction are taken and dropped, so that they do not count
    // towards this path.
    CriticalPath::CriticalPath() noexcept {
        DrawThreads::takeJobTimes();
        mStartNs = threadCpuNs();
    }

    // Each call drains the job times since the last one into running totals, so it can be called
    // repeatedly, but only on the constructing thread and with one path measured at a time. With
    // 10 ms of thread time, 6 of them in jobs, and 7 ms for the busiest thread, the result is 4 +
    // 7 = 11 ms.
    double CriticalPath::elapsedNs() noexcept {
        const DrawThreads::JobTimes jobs = DrawThreads::takeJobTimes();
        mCallerJobNs += jobs.callerNs;
        mBusiestJobNs += jobs.busiestNs;
        mAllThreadsJobNs += jobs.allThreadsNs;
        mOwnNs = threadCpuNs() - mStartNs - mCallerJobNs;
        return mOwnNs + mBusiestJobNs;
    }

    // With 4 ms outside the jobs and 12 ms of job work over 2 threads this gives 10 ms. The thread
    // count is read now, so it must not have changed since the jobs ran.
    double CriticalPath::balancedNs() const noexcept {
        return mOwnNs + mAllThreadsJobNs / (double) DrawThreads::getNumThreads();
    }

    double processCpuNs() noexcept {
        timespec ts;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return (double) ts.tv_sec * 1e9 + (double) ts.tv_nsec;
    }

    // Sorts its own copy, leaving the caller's order alone. An even count gives the upper middle
    // value: 3 for 1, 2, 3, 4.
    double median(std::vector<double> values) {
        if (values.empty())
            return 0.0;

        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }
}

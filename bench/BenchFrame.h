// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Things/MapObj.h"

#include <cstdint>
#include <vector>

// What the view and frame benchmarks share: the benchmark map's camera positions, a crowd of things
// to see from them, clocks and medians
namespace BenchFrame {
    constexpr uint32_t BENCHMARK_MAP = 4;

    struct CameraView {
        float x, y;
        float degrees;
    };

    // Inside the colonnade hall (about 2048 units square), looking along and across the pillar grid
    constexpr CameraView VIEWS[] = {
        { 128, 128, 45 },   { 1024, 96, 90 },   { 96, 1024, 0 },    { 1960, 1960, 225 },
        { 1024, 1024, 10 }, { 600, 1500, 300 }, { 1500, 600, 135 }, { 1960, 300, 170 },
    };

    // The 3D view from a camera position, eye height over the floor there
    void drawView(const CameraView& view) noexcept;

    // The player's body moved to a camera position, the chaingun raised and firing: the player's view
    // (the 3D view, the weapon and its flash, the view border, the tints) is then drawn from there
    void placePlayer(const CameraView& view) noexcept;

    // A crowd spread over the hall: monsters facing every way, shadows, items and full-bright lights
    std::vector<mobj_t*> spawnCrowd();
    void removeCrowd(const std::vector<mobj_t*>& crowd);

    double wallNs() noexcept;
    double threadCpuNs() noexcept;
    double processCpuNs() noexcept;    // All threads of the process
    double median(std::vector<double> values);

    // The time a piece of work would take with a core free for each drawing thread: the calling
    // thread's processor time outside the drawing jobs plus the busiest thread's time in each job.
    // Unlike wall time it does not count waiting for a core on a shared machine.
    // The balanced path assumes the jobs' work evenly shared: on a busy machine a worker that wakes
    // late leaves its parts to the others, which lengthens the measured critical path.
    class CriticalPath {
    public:
        CriticalPath() noexcept;
        double elapsedNs() noexcept;           // Since construction
        double balancedNs() const noexcept;    // As of the last elapsedNs

    private:
        double mStartNs;
        double mOwnNs = 0.0;    // The calling thread outside the jobs
        double mCallerJobNs = 0.0;
        double mBusiestJobNs = 0.0;
        double mAllThreadsJobNs = 0.0;
    };
}

#pragma once

#include <cstdint>
#include <string>

// Settings read once at start-up from config.ini; the rest of the program
// reads these variables directly.
namespace Config {
    extern std::string  gGameDataCDImagePath;
    extern bool         gbUseGameDataDirectory;
    extern std::string  gGameDataDirectoryPath;

    extern bool         gbFullscreen;
    extern uint32_t     gRenderScale;
    extern int32_t      gOutputResolutionW;
    extern int32_t      gOutputResolutionH;
    extern bool         gbIntegerOutputScaling;
    extern bool         gbAspectCorrectOutputScaling;

    extern bool         gbSimulate16BitFramebuffer;
    extern bool         gbDoFakeContrast;

    extern bool         gbAllowDebugCameraUpDownMovement;
    extern uint32_t     gPerfCounterNumFramesToAverage;

    void init() noexcept;
    void shutdown() noexcept;
}

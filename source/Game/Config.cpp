/*
 * Holds the settings variables and gives them fixed starting values. init sets every one of them
 * through clear, so it has to run before they are read, and again if they are needed after
 * shutdown, which empties only the two paths.
 */
#include "Config.h"

namespace Config {
    std::string     gGameDataCDImagePath;
    bool            gbUseGameDataDirectory;
    std::string     gGameDataDirectoryPath;
    bool            gbFullscreen;
    uint32_t        gRenderScale;
    int32_t         gOutputResolutionW;
    int32_t         gOutputResolutionH;
    bool            gbIntegerOutputScaling;
    bool            gbAspectCorrectOutputScaling;
    bool            gbSimulate16BitFramebuffer;
    bool            gbDoFakeContrast;
    bool            gbAllowDebugCameraUpDownMovement;
    uint32_t        gPerfCounterNumFramesToAverage;

    static void clear() noexcept {
        gGameDataCDImagePath = "Zorv3DO.img";
        gbUseGameDataDirectory = false;
        gGameDataDirectoryPath.clear();
        gbFullscreen = true;
        gRenderScale = 1;
        gOutputResolutionW = -1;
        gOutputResolutionH = -1;
        gbIntegerOutputScaling = true;
        gbAspectCorrectOutputScaling = true;
        gbSimulate16BitFramebuffer = false;
        gbDoFakeContrast = true;
        gbAllowDebugCameraUpDownMovement = false;
        gPerfCounterNumFramesToAverage = 15;
    }

    void init() noexcept {
        clear();
    }

    void shutdown() noexcept {
        gGameDataCDImagePath.clear();
        // Clearing a string usually keeps its storage; this asks for the storage to be given back,
        // a request the library may decline.
        gGameDataCDImagePath.shrink_to_fit();
        gGameDataDirectoryPath.clear();
        gGameDataDirectoryPath.shrink_to_fit();
    }
}

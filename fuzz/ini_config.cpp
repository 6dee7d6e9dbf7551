// SPDX-License-Identifier: GPL-2.0-or-later
// config.ini's reader: the INI parser, then every entry through the settings' own reading. The defaults
// are set again before each input, so inputs do not see each other's settings.
#include "FuzzAccept.h"
#include "Config/Config.h"

#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    static const std::string path = "/tmp/zorv_fuzz_config_" + std::to_string(getpid()) + ".ini";
    std::FILE* const pFile = std::fopen(path.c_str(), "wb");

    if (!pFile)
        return 0;

    std::fwrite(pData, 1, size, pFile);
    std::fclose(pFile);
    Config::initFromFile(path.c_str());
    gFuzzInputAccepted = (Config::gRenderScale >= 1) && (Config::gPerfCounterNumFramesToAverage >= 1);
    Config::shutdown();
    std::remove(path.c_str());
    return 0;
}

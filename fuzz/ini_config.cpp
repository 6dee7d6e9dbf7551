// SPDX-License-Identifier: GPL-2.0-or-later
// config.ini's reader: the INI parser, then every entry through the settings' own reading. The defaults
// are set again before each input, so inputs do not see each other's settings.
#include "FuzzAccept.h"
#include "Config/Config.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
    static const std::string path = "/tmp/zorv_fuzz_config_" + std::to_string(getpid()) + ".ini";
    std::FILE* const pFile = std::fopen(path.c_str(), "wb");

    if (!pFile)
        return 0;

    std::fwrite(pData, 1, size, pFile);
    std::fclose(pFile);

    // Every unreadable value prints a notice: left on the output they would fill the fuzzer's log
    static const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::fflush(stdout);
    const int savedStdout = dup(STDOUT_FILENO);

    if ((devNull >= 0) && (savedStdout >= 0)) {
        dup2(devNull, STDOUT_FILENO);
    }

    Config::initFromFile(path.c_str());
    std::fflush(stdout);

    if (savedStdout >= 0) {
        dup2(savedStdout, STDOUT_FILENO);
        close(savedStdout);
    }

    gFuzzInputAccepted = (Config::gRenderScale >= 1) && (Config::gPerfCounterNumFramesToAverage >= 1);
    Config::shutdown();
    std::remove(path.c_str());
    return 0;
}

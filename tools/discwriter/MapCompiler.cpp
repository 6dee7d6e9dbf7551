// SPDX-License-Identifier: GPL-2.0-or-later
#include "MapCompiler.h"

#include "MapBspBuilder.h"
#include "MapGeometry.h"
#include "MapResourceWriter.h"
#include "MapSource.h"

#include <fstream>
#include <sstream>

namespace MapCompiler {
    // Turns map text into the level resources and can save them as files. compile runs the text
    // through the parser, the geometry builder, the BSP builder and the resource writer; each
    // stage reports a bad map by throwing, and compile turns that into an error text and a false
    // result. compileFile reads a file and passes its text to compile. writeResourceFiles pairs
    // each resource with the name at the same index here, so this order must match that of
    // CompiledMap's resources.
    const char* const MAP_RESOURCE_FILE_NAMES[NUM_MAP_RESOURCES] = { "things.bin",   "lines.bin", "sides.bin",
                                                                     "vertexes.bin", "segs.bin",  "subsectors.bin",
                                                                     "sectors.bin",  "nodes.bin", "reject.bin",
                                                                     "blockmap.bin" };


    bool compile(
        const std::string& text,
        const std::string& fileName,
        const TextureNames& names,
        CompiledMap& out,
        std::string& error) noexcept {
        try {
            out = CompiledMap();
            const Source source = parseSource(text, fileName, names);
            // Must come before buildLevel, which asks these outlines on which side of an edge a
            // sector lies.
            out.source = makeSourceMap(source);
            const Level level = buildLevel(fileName, source, out.source);
            const Bsp bsp = buildBsp(fileName, level);
            writeResources(source, level, bsp, out);
            return true;
        } catch (const MapSourceError& e) {
            // These messages already start with the file name, unlike those of other exceptions
            // below.
            error = e.what();
        } catch (const std::exception& e) {
            error = fileName + ": " + e.what();
        }

        // Drops what the finished stages stored, so a failed compile leaves an empty map.
        out = CompiledMap();
        return false;
    }

    // If the file cannot be opened, 'out' keeps its old content; once compile runs, it is replaced
    // or cleared.
    bool compileFile(
        const std::filesystem::path& path,
        const TextureNames& names,
        CompiledMap& out,
        std::string& error) noexcept {
        try {
            std::ifstream file(path, std::ios::binary);

            if (!file) {
                error = path.string() + ": cannot open the map source";
                return false;
            }

            std::ostringstream text;
            text << file.rdbuf();
            return compile(text.str(), path.string(), names, out, error);
        } catch (const std::exception& e) {
            error = path.string() + ": " + e.what();
            return false;
        }
    }

    // Stops at the first failure, and the files written before it stay in place.
    bool writeResourceFiles(const CompiledMap& map, const std::filesystem::path& dir, std::string& error) noexcept {
        try {
            std::filesystem::create_directories(dir);

            for (uint32_t i = 0; i < NUM_MAP_RESOURCES; ++i) {
                const std::filesystem::path path = dir / MAP_RESOURCE_FILE_NAMES[i];
                std::ofstream file(path, std::ios::binary | std::ios::trunc);
                file.write(
                    reinterpret_cast<const char*>(map.resources[i].data()), (std::streamsize) map.resources[i].size());

                // Also catches a file that could not be opened, because the stream stays in its
                // failed state through the write.
                if (!file) {
                    error = path.string() + ": cannot write the file";
                    return false;
                }
            }

            return true;
        } catch (const std::exception& e) {
            error = dir.string() + ": " + e.what();
            return false;
        }
    }
}

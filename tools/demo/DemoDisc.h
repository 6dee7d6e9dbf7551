// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "discwriter/OperaFsWriter.h"
#include "discwriter/RezFileWriter.h"

// The free demo disc: every file and resource made by the functions below from code and the small text
// sources in tools/demo. The same sources always give the same image, byte for byte.
//
// To extend it, write a function 'void addSomething(Content&)' that adds resources to 'rez' and files to
// 'rootFiles' (or a folder under it), and list it in CONTENT_BUILDERS in DemoDisc.cpp.
namespace DemoDisc {
    using DiscWriter::Bytes;

    // Which disc: the demo disc, or the arena disc, the same but for the test arena (maps/arena.map) in the
    // place of map 15, which the arena's recordings and benchmarks play
    enum class Variant {
        DEMO,
        ARENA
    };

    constexpr uint32_t ARENA_MAP = 15;

    struct Content {
        Variant variant = Variant::DEMO;               // Set before the builders run; addMaps reads it
        RezFileWriter::Builder rez;                    // Becomes the root file "REZFILE"
        std::vector<OperaFsWriter::Node> rootFiles;    // Files and folders of the disc's root besides REZFILE
    };

    // Resource types of the demo's resources (the program does not look at them)
    constexpr uint32_t TYPE_TEXTURE_INFO = RezFileWriter::makeType("TINF");
    constexpr uint32_t TYPE_WALL = RezFileWriter::makeType("WALL");
    constexpr uint32_t TYPE_FLAT = RezFileWriter::makeType("FLAT");
    constexpr uint32_t TYPE_CEL = RezFileWriter::makeType("CEL ");
    constexpr uint32_t TYPE_SPRITE = RezFileWriter::makeType("SPRT");

    // Content builders (DemoTextures.cpp, DemoInterface.cpp)
    void addTextures(Content& content);           // Resource 1, the wall textures and the flats it lists
    void addBigNumberFont(Content& content);      // Resource 134
    void addLetterFont(Content& content);         // Resource 131
    void addPlaques(Content& content);            // Resources 132 (pause) and 133 (loading)
    void addStatusBar(Content& content);          // Resources 136 to 138 (DemoStatusBar.cpp)
    void addMenuArt(Content& content);            // Resources 130, 135, 139 to 142 (DemoMenus.cpp)
    void addTitleAndCredits(Content& content);    // Resources 125 to 128
    void addLogos(Content& content);              // "3do.logo.cel", "KavoLogo.cel"
    void addSounds(Content& content);             // "Sounds/Sound01.AIFF" to "Sound64.AIFF" (DemoSounds.cpp)
    void addMusic(Content& content);              // "Music/Song3", "Song5" to "Song15", "Song29" (DemoMusic.cpp)
    void addWeapons(Content& content);    // Resources 385 to 392, the weapons in the player's hands (DemoWeapons.cpp)
    void addViewBorders(Content& content);    // Resources 119 to 124, the view border of each screen size
    void addMaps(Content& content);           // The level resources of maps/map01.map, map02.map... (DemoMaps.cpp)
    void addSprites(Content& content);        // Resources 393 to 473, the things' sprites (DemoSprites.cpp)

    // "quarn.cine" and "TessanLogo.cine" (DemoMovies.cpp), made on threads of their own while the rest is built
    std::vector<OperaFsWriter::Node> makeMovies();

    Content buildContent(Variant variant = Variant::DEMO);
    Bytes buildVolume(Variant variant = Variant::DEMO);    // The Opera volume (2048-byte blocks)
    Bytes buildImage(Variant variant = Variant::DEMO);     // The raw Mode 1 image
}

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/ZorvDefines.h"
#include "Game/Recording.h"

#include <cstdint>
#include <string>
#include <vector>

// The pilot that plays demo maps from their start to their exit: it steers the player tick by tick along a
// few legs (walk to a point, stopping to fight monsters in sight; face a point; use; shoot the nearest
// monster; choose a weapon; wait), reading the player's place each tick as a person would read the
// screen. It plays through the controls alone, as a player would: no cheat, no walking through walls.
namespace DemoPilot {
    struct Leg {
        enum Kind {
            GO,
            FACE,
            USE,
            SHOOT,
            WAIT,
            WEAPON,
            RIDE,
            FIRE,
            WAIT_OPEN
        } kind;
        double x = 0;
        double y = 0;
        uint32_t ticks = 0;    // WAIT, SHOOT; the weapon's number for WEAPON
        double radius = 16;    // GO: how near is there; SHOOT: how far it looks for monsters
        bool bFight = true;    // GO: stop to fight monsters in sight on the way
    };

    // Walks to the point (ending early when teleported), fighting monsters in sight nearby first
    Leg go(double x, double y, double radius = 16);
    // Runs to the point without stopping for monsters or items, nor to come to rest there
    Leg rush(double x, double y, double radius = 16);
    Leg face(double x, double y);
    Leg use();
    Leg wait(uint32_t ticks);
    // Turns to the nearest living monster in sight within 'range' and fires when it is ahead, until none is
    // left or the ticks run out
    Leg shoot(uint32_t ticks, double range = 1024);
    // Takes weapon 1 to 7 in hand (the weapon keys of the controls)
    Leg weapon(uint32_t number);
    // Stands still (shooting what comes in sight) until the floor under the player has risen and stopped
    Leg ride();
    // Faces the point and fires at it for a while (a line that opens when shot)
    Leg fire(double x, double y, uint32_t ticks = 20);
    // Stands still (shooting what comes in sight) until the sector at the point is open at least 'height' units
    // and its ceiling is going up (a crusher to run under)
    Leg waitOpen(double x, double y, double height);

    struct Playthrough {
        uint32_t map;
        const char* name;
        gameaction_e end;
        std::vector<Leg> legs;
        skill_e skill = sk_medium;    // The kept recording's
        double fightRange = 384;      // Walking, stop to fight monsters in sight this near
    };

    // Every demo map's playthrough (DemoPlaythroughs.cpp)
    const std::vector<Playthrough>& playthroughs();

    // How a flight went
    struct Result {
        gameaction_e action = ga_nothing;    // How the level ended (ga_died when the player died)
        std::string failure;                 // Empty, or what went wrong and where
        uint32_t ticks = 0;
        uint32_t health = 0;
        uint32_t armor = 0;
        uint32_t kills = 0;
        uint32_t totalKills = 0;
        uint32_t items = 0;
        uint32_t totalItems = 0;
        uint32_t secrets = 0;
        uint32_t totalSecrets = 0;
    };

    // The settings of a recording of 'map' at 'skill' with the pilot's seed and a fresh config.ini's settings
    Recording::Header headerFor(uint32_t map, skill_e skill);

    // Starts the recording's map as the program does for --playdemo
    void startPlayback(const Recording::Recording& recording);

    // Plays the playthrough's legs at 'skill' on a game data folder that is up (textures initialised);
    // the recording ends on the tick the level ends, or where the pilot got stuck or died. The level is
    // stopped at the end.
    Recording::Recording fly(const Playthrough& playthrough, skill_e skill, Result& result);

    // Plays one tick the pilot chose; returns how the level ended in it (ga_nothing while it goes on)
    using TickRunner = gameaction_e (*)(const Controls::TickInput& input);

    // Plays the playthrough's legs on the level that is up, each tick through 'runTick' and added to 'made';
    // returns how the level ended (ga_died when the player died), with the result of the flight
    gameaction_e
        flyLegs(const Playthrough& playthrough, TickRunner runTick, Recording::Recording& made, Result& result);

    // The whole game as a player plays it, from the program's first screen (DemoWholeGame.cpp): through the
    // logos, the movies, the title and the main menu, where it chooses 'skill', into a game on map 1; then
    // every map of the route with its playthrough's legs (a death plays the map again), OK on each
    // intermission, and on the finale OK after its text, into the cast call, where it kills the first members
    // one by one (OK) and looks at the next.
    constexpr uint32_t WHOLE_GAME_CAST_KILLS = 3;

    struct Stage {
        const Playthrough* pPlaythrough;
        Result result;    // Of its last flight
        uint32_t deaths = 0;
    };

    struct WholeGame {
        std::vector<Stage> stages;    // Maps 1, 2, 3 to its secret exit, 24, then 4 to 23
        std::string failure;          // Empty, or what went wrong and where
    };

    WholeGame wholeGameRoute();

    // The header of a whole game's recording: from the first screen, the menu on map 1 and the easiest skill
    Recording::Header wholeGameHeader();

    // Steers the program that 'runProgram' runs on this thread, playing back a recording with 'header' and no
    // ticks: the pilot adds each tick as the program asks for it (Recording::setPlaybackFeeder), from the
    // state the last tick left. Returns the recording of every tick it played.
    Recording::Recording flyWholeGame(
        const Recording::Header& header,
        skill_e skill,
        WholeGame& game,
        void (*runProgram)(const Recording::Recording& recording));
}

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The screens a player starts from: the title and the credit pages in turn, each leading to the main menu on
// OK or BACK, and from there into a game
namespace TitleScreens {
    // The title; when the user cuts it short, the main menu (and the game it starts). True when the title ended
    // by itself, so that the credits follow.
    bool runTitleScreen() noexcept;

    // The three credit pages in turn; when the user cuts one short, the main menu (and its game)
    void runCreditScreens() noexcept;

    // Title and credits in turn until a quit is requested
    void runTitleLoop() noexcept;
}

// SPDX-License-Identifier: GPL-2.0-or-later
#include "UI/IntroMovies.h"

#include "GFX/Video.h"
#include "Platform/Input.h"
#include "UI/GameLoop.h"

namespace IntroMovies {
    static void startupMovie() noexcept {
        Video::clearScreen(0, 0, 0);
        gbDoWipe = false;
    }

    void onQuarnMovieStarting() noexcept {
        startupMovie();
    }

    void onTessanMovieStarting() noexcept {
        startupMovie();
    }

    void onMovieStopping() noexcept {}

    // No movie is running: the screen is over
    gameaction_e updateMovie() noexcept {
        return ga_completed;
    }

    void drawMovie(bool, bool) noexcept {}

    void run() noexcept {
        if (Input::isQuitRequested())
            return;

        gCurrentScreen = Screen::MOVIE;

        if (RunGameLoop(onQuarnMovieStarting, onMovieStopping, updateMovie, drawMovie) == ga_quit)
            return;

        gCurrentScreen = Screen::MOVIE;
        RunGameLoop(onTessanMovieStarting, onMovieStopping, updateMovie, drawMovie);
    }
}

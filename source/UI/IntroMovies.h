// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Base/ZorvDefines.h"

// The two intro movies played after the logos, "quarn.cine" then "TessanLogo.cine". Until the stream player
// exists every movie is one that could not be started: its screen starts on black without a wipe and ends at
// its first tick.
namespace IntroMovies {
    // Plays both movies; the second is skipped when the first ended with a quit
    void run() noexcept;

    void onQuarnMovieStarting() noexcept;
    void onTessanMovieStarting() noexcept;
    void onMovieStopping() noexcept;
    gameaction_e updateMovie() noexcept;
    void drawMovie(bool bPresent, bool bSaveFrameBuffer) noexcept;
}

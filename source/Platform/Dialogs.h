// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Message boxes for errors and notices. Automation (tests, scripted runs)
// turns them off so nothing ever waits for a click; the text is still printed.
namespace Dialogs {
    // Dialogs are on unless the environment sets OSTREL_ZORV_NO_DIALOGS=1 or
    // setEnabled(false) was called (the command line does for scripted runs).
    bool enabled() noexcept;
    void setEnabled(bool bEnabled) noexcept;

    // Show a modal box over the program's window (or alone when there is
    // none). Returns false when the box was not shown.
    bool showError(const char* pTitle, const char* pMessage) noexcept;
    bool showInformation(const char* pTitle, const char* pMessage) noexcept;
}

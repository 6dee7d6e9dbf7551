// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Brings every subsystem up in a fixed order, runs the program's screens and
// brings everything down again in the reverse order.
void D_ZorvMain() noexcept;

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

void D_ZorvMain() noexcept;

// SPDX-License-Identifier: GPL-2.0-or-later
#include "Things/StatusBarRequests.h"

stbar_t gStBar;

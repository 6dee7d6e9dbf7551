// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A base header that reaches up to the program driver: the floor check must refuse this tree
#include "Game/ZorvMain.h"

/*
 * Defines the one shared request record, which starts zeroed: no requests pending.
 */
#include "StatusBarRequests.h"

stbar_t gStBar;

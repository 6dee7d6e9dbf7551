#include "Things/StatusBarRequests.h"

stbar_t gStBar;

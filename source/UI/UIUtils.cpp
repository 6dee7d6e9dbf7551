#include "UIUtils.h"

const CelImageArray* gpBigNumFont;

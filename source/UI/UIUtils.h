#pragma once

struct CelImageArray;

// The big-number font (resource 134, one image per glyph), loaded at start-up and kept for the whole run
extern const CelImageArray* gpBigNumFont;

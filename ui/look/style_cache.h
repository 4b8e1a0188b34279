#pragma once

// The style caches pixmaps of controls keyed on their colours, and the sample window's
// controls take a new colour with every change: over a day that cache only grows. Drawing
// them afresh costs nothing visible at this size. Call once, after the application exists.
void turnOffStylePixmapCache();

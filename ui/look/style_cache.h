#pragma once

// The style caches pixmaps of controls keyed on their colours, and the sample window's
// controls take a new colour with every change: within minutes the cache is full to its
// limit with pixmaps of colours never shown again, and stays so. Drawing the controls afresh
// costs nothing visible at this size. Call once, after the application exists.
void turnOffStylePixmapCache();

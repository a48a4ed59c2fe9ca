#pragma once

// The colours of a dark desktop theme, as a platform theme would hand them to the tool: Fusion
// with a dark palette. Call before the windows are created.
void useDarkTheme();

// The system's font configuration (its settings files and font caches), read once per process.
// The toolkit's font database and the splash drawn without the toolkit both stand on it; whoever
// asks first reads it, and whoever asks meanwhile waits for that reading instead of making one
// of its own.
#pragma once

// Starts reading the font configuration on a thread of its own (the first time only).
void BeginReadingFontConfig();
// Reads the font configuration unless it has been read; false when it cannot be read.
bool ReadFontConfig();

#pragma once
// How the work file of an import reaches the disk: the engine writes a new database one
// page at a time, and a system call per page was most of what the import paid beyond its
// own work. Through this layer, pages written one after another are gathered and handed
// to the system in calls of 64 KiB (the most the engine's own layer takes at once); anything that reads, sizes, truncates, flushes
// or locks the file first writes out what is gathered, so the file is always what the
// engine believes it wrote. Used for a file that only this connection opens.

namespace catalogue {

// The name of the engine's file layer to open a work file with (registered on first use).
const char* WorkFileVfsName();

}  // namespace catalogue

// How the process keeps the memory it frees.
#pragma once

// Keeps freed memory in the process for the next blocks instead of handing it back to the system.
// The program takes and frees blocks of several megabytes over and over (the pages of a report
// rebuilt for the preview and for each export, an export's cell matrix, a workbook read for an
// import); by default the C library hands large freed blocks back at once, and every page of a
// block taken again then costs a fault of the system's, several microseconds each on a virtual
// machine. With this, blocks below 32 MB come from the process's heap and up to 256 MB of its free
// top stays there: the process keeps, at most, the memory its largest task needed. Called once at
// the start, before the first large block.
void KeepFreedMemoryForReuse();

// Hands the freed memory kept for reuse back to the system, so that the pages a task then needs
// show in the process's resident memory (measuring the memory of a task).
void HandBackFreedMemory();

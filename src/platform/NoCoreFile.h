#pragma once
// The program and its tools hold the school's key in memory (read from
// database.key). A crash, or a stop by QUIT (whose default action dumps
// core), must not write that memory into a core file.

// Turns core files off for this process, as password managers do: the core
// file size limit at 0, soft and hard (the processes it starts inherit it and
// cannot raise it again), and the process not dumpable (no core file
// whatever the limit; its /proc files, its memory and its environment among
// them, belong to root, and no other process of its user may trace it).
// Called first thing in a main.
void TurnOffCoreFiles();

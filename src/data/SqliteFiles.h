#pragma once

// How SQLite reaches the files: the operating system's own layer, with one
// change. SQLite maps the shared-memory file (-shm) of a database in the
// write-ahead-log mode; where the disk cannot give that file its pages (a
// full disk, a file system whose blocks are smaller than a memory page),
// the first write into the mapping kills the process with SIGBUS. Here each
// mapped region has its pages allocated before SQLite uses it, and a disk
// that cannot give them is reported as SQLITE_FULL.

namespace dalvoria::data {

// Makes the layer above the default for every connection opened from now
// on; safe to call more than once.
void useSqliteFiles();

} // namespace dalvoria::data

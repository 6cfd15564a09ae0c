#pragma once

// The modes of the files and folders the program makes. The databases hold
// every login's password hash and the guests' names and phones, so what the
// program creates is its owner's alone (files 600, folders 700) whatever
// the umask; a file it replaces keeps the mode (and, where the owner may
// give it, the group) the old one had, so that an office that shared a
// data folder with a group (660) keeps it shared.

#include <QString>
#include <sys/types.h>

namespace dalvoria::data::filemodes {

inline constexpr mode_t newFile = 0600;
inline constexpr mode_t newFolder = 0700;

// Gives the open file fd the mode of the file at replaced (links followed),
// or newFile when there is none. Returns 0, or the errno of the failure.
int keepModeOf(int fd, const QString& replaced);
// The same for the file at path.
int keepModeOf(const QString& path, const QString& replaced);

// Creates path as a new, empty file with mode newFile; fails when it exists.
// Returns 0, or the errno of the failure.
int createPrivateFile(const QString& path);

// Makes the folder path and any missing folder above it, each new one with
// mode newFolder; folders that exist are left as they are. True when path
// is a folder afterwards.
bool makeFolders(const QString& path);

} // namespace dalvoria::data::filemodes

// Whole-file reading with a size limit, and replacing a file so that it is never seen half written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

struct FileContents {
    enum class Status { Read, Missing, Failed };
    Status status = Status::Failed;
    std::string bytes;
    mode_t mode = 0; // permission bits of a file that was read
};

// Missing covers an absent file and a path through a non-directory; anything that is not a
// regular file, cannot be read, or is larger than `limit` bytes has Failed.
FileContents ReadWholeFile(const std::string& path, std::size_t limit);

// Finishes what saves of the file at `path` (links followed) left when their process died: removes
// "<file>.tmp<pid>-<n>" of processes that no longer run (killed between writing and renaming),
// and completes an in-place write from the repair copy it kept (RepairCopy.h).
void RecoverInterruptedSave(const std::string& path);

// Saves `bytes` as the file at `path` so that a reader sees the old or the new text, never a mix:
// - a symbolic link is written through: its target changes, the link stays;
// - a file that is read-only (no write permission for us, or none for anyone) is refused;
// - normally a new file beside the target is written, flushed and renamed over it, with the old
//   file's permissions, owner and, where it can be given, group; when the folder cannot take a
//   new file, or the owner cannot be kept (another user's file), the existing file is rewritten
//   in place under an exclusive lock instead, after a copy of the new text is kept for
//   RecoverInterruptedSave;
// - a new file follows the process's umask;
// - temporary files left by a save that died half way are removed first.
// On any failure the target is untouched, no temporary file remains and the result is false.
bool SaveFileContents(const std::string& path, std::string_view bytes);

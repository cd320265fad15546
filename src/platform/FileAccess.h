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

// Writes `bytes` to a new file beside `path`, flushes it to disk and renames it over `path`.
// `mode` gives the new file the permissions of the one it replaces; without it the process's
// umask decides. On any failure the temporary file is removed, `path` is untouched and the result
// is false.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, const mode_t* mode);

// Finding the running program's directory for any path it may have.
#pragma once

#include <string>

// The directory of the running executable with a final '/', to put file names after. A directory
// whose path is not UTF-8, or too long for the kernel to hand out, is reached through a descriptor
// held open for the program's life ("/proc/<pid>/fd/<n>/"), which names it in plain ASCII and
// works for the program and the processes it starts. Empty when the directory cannot be found;
// `argv0` is the first program argument, used when the kernel cannot give the path.
std::string FindProgramDirectory(const char* argv0);

// Whether the bytes are valid UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(const std::string& bytes);

// The executable's own file name (no directory), from the kernel or else from `argv0`.
std::string ProgramFileName(const char* argv0);

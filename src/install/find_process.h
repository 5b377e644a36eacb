// Whether a program runs: the id of a running process whose executable file
// name is exactly `name` (letter case counts), or 0. A process list that
// cannot be read counts as nothing running.
//   Windows: a Toolhelp snapshot; the first entry (the idle process) is
//            never compared.
//   POSIX:   /proc; the name is the last part of the executable's path (of
//            the first argument when the executable cannot be read).
#pragma once
#include <cstdint>
#include <string>

uint32_t FindProcessByName(const std::wstring& name);

// Runs a real program and waits for its exit code.
#pragma once
#include <optional>
#include <string>
#include <vector>

// The path of a program built into the same folder as the test program
// ("KelvraInstaller" gets ".exe" on Windows).
std::wstring BesideTestProgram(const std::wstring& name);

// What a program that ends by an illegal instruction (__builtin_trap) and
// the system's default handling reads as: POSIX 128 + SIGILL, Windows the
// exception's code.
int IllegalInstructionExitCode();

// The exit code, or nullopt when it could not be started or did not exit
// within `timeoutMs` (it is then ended). On POSIX a program ended by a
// signal reads 128 + the signal number.
std::optional<int> RunProgram(const std::wstring& path, const std::vector<std::wstring>& arguments,
                              int timeoutMs);

/*
 * Windows file operations called with the wide path, so the ANSI code page is never involved.
 * Large writes are split to fit the system's 32-bit counts. ReplaceFileBytes writes and flushes a
 * uniquely named file beside the target, then moves it over the target with write-through. A
 * read-only target makes that move fail, and the temporary file is then deleted. CopyFileReplacing
 * clears a read-only flag on the target first, because the copy would otherwise be refused.
 */
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "utils/files.h"

namespace Utils {
namespace {

bool WriteAll(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // WriteFile takes a DWORD length, so data is written in chunks of at most 1 MiB. A 3.5 MiB
    // string takes four calls.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
    DWORD put = 0;
    // A call that reports zero bytes written fails the whole write instead of looping forever.
    if (!WriteFile(file, bytes.data() + done, chunk, &put, nullptr) || put == 0) return false;
    done += put;
  }
  return true;
}

}  // namespace

bool FileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // A missing or unreadable path gives INVALID_FILE_ATTRIBUTES, which counts as not existing.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateOneFolder(const std::wstring& path, long* code) {
  if (CreateDirectoryW(path.c_str(), nullptr)) return true;
  if (code) *code = static_cast<long>(GetLastError());
  return false;
}

std::wstring SystemTempFolder() {
  wchar_t path[MAX_PATH + 1] = {};
  // The result is the length without the terminator, or the size needed when the buffer is too
  // small; a length over MAX_PATH means nothing usable was stored, so the result is empty.
  const DWORD length = GetTempPathW(MAX_PATH + 1, path);
  return length > 0 && length <= MAX_PATH ? std::wstring(path, length) : std::wstring();
}

std::optional<std::string> ReadFileBytes(const std::wstring& path) {
  // Sharing read and write lets the file be read while another process has it open for writing.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char block[8192];
  DWORD got = 0;
  bool ok = true;
  // The loop stops on a failed read, or on a successful read of zero bytes at the end of the file;
  // only a failure discards the bytes.
  while ((ok = ReadFile(file, block, sizeof block, &got, nullptr)) && got > 0)
    bytes.append(block, got);
  CloseHandle(file);
  if (!ok) return std::nullopt;
  return bytes;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  // CREATE_ALWAYS truncates an existing file; others may read it during the write but not write to
  // it.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool written = WriteAll(file, bytes);
  return CloseHandle(file) && written;
}

bool ReplaceFileBytes(const std::wstring& path, const std::string& bytes) {
  // Unique per process and call, so writers of the same file never share one.
  static LONG serial = 0;
  const std::wstring temporary = path + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                 std::to_wstring(InterlockedIncrement(&serial)) + L".new";
  // CREATE_NEW fails rather than reuse a file already at that name; share mode 0 keeps others out
  // until it is closed.
  const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // The bytes are flushed to disk before the file takes the target's name, so the target never
  // points at unwritten data.
  const bool written = WriteAll(file, bytes) && FlushFileBuffers(file);
  const bool closed = CloseHandle(file);
  // A read-only file refuses to be replaced, as it refuses to be written.
  if (written && closed &&
      MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  // On any failure the temporary file is deleted and the target is left as it was.
  DeleteFileW(temporary.c_str());
  return false;
}

FILE* OpenFileStream(const std::wstring& path, const wchar_t* mode) {
  return _wfopen(path.c_str(), mode);
}

std::optional<int64_t> FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  // The two 32-bit halves are joined; high 1 and low 5 give 4294967301 bytes.
  return static_cast<int64_t>(uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
}

// Removal uses the C runtime's wide call, which fails on a folder or a missing file.
bool RemoveFile(const std::wstring& path) { return _wremove(path.c_str()) == 0; }

bool RenameFile(const std::wstring& from, const std::wstring& to) {
  return _wrename(from.c_str(), to.c_str()) == 0;
}

bool CopyFileReplacing(const std::wstring& from, const std::wstring& to) {
  // The copy takes the source's attributes; a read-only copy left by an earlier
  // run would refuse every later one.
  const DWORD attributes = GetFileAttributesW(to.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    SetFileAttributesW(to.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  // FALSE lets the copy replace an existing file at `to`.
  return CopyFileW(from.c_str(), to.c_str(), FALSE) != 0;
}

// Windows needs no permission change to run a program file.
bool AllowToRun(const std::wstring&) { return true; }

}  // namespace Utils

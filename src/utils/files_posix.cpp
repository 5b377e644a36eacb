/*
 * POSIX file operations on wide paths, each converted to UTF-8 before the system call. Writes go
 * through one loop that copes with partial writes and interruptions. ReplaceFileBytes writes a
 * uniquely named file next to the target, syncs it and renames it over the target.
 * CopyFileReplacing and RenameFile keep the Windows behaviour callers expect: the target is
 * replaced by a new file, and an existing target is refused.
 */
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "utils/files.h"
#include "utils/text_convert.h"

namespace Utils {
namespace {

std::string Narrow(const std::wstring& path) { return WideToNarrow(path, kUtf8CodePage); }

// `write` may store fewer bytes than asked or be interrupted by a signal. The loop resumes from
// `done` and retries on EINTR. A zero return counts as failure so the loop cannot spin.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

bool FileExists(const std::wstring& path) {
  struct stat info {};
  return stat(Narrow(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool FolderExists(const std::wstring& path) {
  struct stat info {};
  // An empty path is never a folder here, whatever stat would make of it.
  return !path.empty() && stat(Narrow(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateOneFolder(const std::wstring& path, long* code) {
  // The process umask trims 0777; for example, umask 022 gives 0755.
  if (mkdir(Narrow(path).c_str(), 0777) == 0) return true;
  if (code) *code = errno;
  return false;
}

std::wstring SystemTempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. For example, "/var/tmp" becomes "/var/tmp/".
  std::wstring folder = NarrowToWide(tmp && *tmp ? tmp : "/tmp", kUtf8CodePage);
  if (!folder.empty() && folder.back() != L'/') folder += L'/';
  return folder;
}

std::optional<std::string> ReadFileBytes(const std::wstring& path) {
  const int fd = open(Narrow(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char block[8192];
  for (;;) {
    const ssize_t got = read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    // A read error discards everything read so far, so a caller never gets part of a file.
    if (got < 0) {
      close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(block, static_cast<size_t>(got));
  }
  close(fd);
  return bytes;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  const int fd = open(Narrow(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes);
  // The descriptor is closed even when writing failed, and an error reported by close also fails
  // the call.
  return close(fd) == 0 && written;
}

bool ReplaceFileBytes(const std::wstring& path, const std::string& bytes) {
  const std::string target = Narrow(path);
  struct stat old {};
  // lstat inspects a link at the path itself, so the write-permission check and the copied bits
  // apply only when the path is a regular file.
  const bool exists = lstat(target.c_str(), &old) == 0;
  if (exists && S_ISREG(old.st_mode) && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return false;
  // Unique per process and call, so writers of the same file never share one.
  static std::atomic<unsigned> serial{0};
  const std::string temporary =
      target + "." + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".new";
  // O_EXCL with O_NOFOLLOW refuses a leftover file or a link already at the temporary name,
  // instead of writing through it.
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool written = WriteAll(fd, bytes);
  // Without this, the new file would have 0666 less the umask. A target that had 0600 keeps 0600.
  if (written && exists && S_ISREG(old.st_mode)) written = fchmod(fd, old.st_mode & 0777) == 0;
  // On the disk before it takes the name: a crash then leaves old or new, never an empty file.
  written = written && fsync(fd) == 0;
  written = close(fd) == 0 && written;
  // rename replaces the target name in one step, and a link at the path is replaced rather than
  // followed.
  if (written && rename(temporary.c_str(), target.c_str()) == 0) return true;
  // Any failure, including a failed rename, removes the temporary file so nothing is left beside
  // the target.
  unlink(temporary.c_str());
  return false;
}

FILE* OpenFileStream(const std::wstring& path, const wchar_t* mode) {
  return std::fopen(Narrow(path).c_str(), WideToNarrow(mode, kUtf8CodePage).c_str());
}

std::optional<int64_t> FileSize(const std::wstring& path) {
  struct stat info {};
  if (stat(Narrow(path).c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return std::nullopt;
  return static_cast<int64_t>(info.st_size);
}

bool RemoveFile(const std::wstring& path) { return unlink(Narrow(path).c_str()) == 0; }

bool RenameFile(const std::wstring& from, const std::wstring& to) {
  // rename() would replace `to`; Windows' rename does not, and callers expect that.
  if (access(Narrow(to).c_str(), F_OK) == 0) return false;
  return std::rename(Narrow(from).c_str(), Narrow(to).c_str()) == 0;
}

bool CopyFileReplacing(const std::wstring& from, const std::wstring& to) {
  struct stat info {};
  // A directory source is refused before anything at `to` is removed.
  if (stat(Narrow(from).c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  const std::optional<std::string> bytes = ReadFileBytes(from);
  if (!bytes) return false;
  // A new file rather than rewriting the old one, which may be running.
  if (unlink(Narrow(to).c_str()) != 0 && errno != ENOENT) return false;
  // The new file takes the source's permission bits, trimmed by the umask, so a runnable program
  // stays runnable.
  const int fd = open(Narrow(to).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777);
  if (fd < 0) return false;
  const bool put = WriteAll(fd, *bytes);
  const bool written = close(fd) == 0 && put;
  // A partial copy is removed, so `to` is either complete or absent.
  if (!written) unlink(Narrow(to).c_str());
  return written;
}

bool AllowToRun(const std::wstring& path) {
  struct stat info {};
  const std::string narrow = Narrow(path);
  if (stat(narrow.c_str(), &info) != 0) return false;
  const mode_t readable = info.st_mode & (S_IRUSR | S_IRGRP | S_IROTH);
  // Each read bit shifted right by two lands on the matching run bit. For example, 0644 has
  // readable 0444, which shifts to 0111, so the file becomes 0755.
  return chmod(narrow.c_str(), info.st_mode | (readable >> 2)) == 0;  // r bits shifted onto x bits
}

}  // namespace Utils

// One byte range of a segmented download: its part file, its position and
// end, its own libcurl handle, and the writer that keeps it inside its range.
#pragma once
#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "download/md5.h"

// A range of the package: `size` bytes from `offset`.
struct PartRange {
  int64_t offset;
  int64_t size;
  bool operator==(const PartRange&) const = default;
};

constexpr int64_t kSplitUnit = 10485760;
constexpr int kMaxParts = 2;

// One range per 10 MiB unit, at least one and at most kMaxParts; the last
// range takes the remainder.
std::vector<PartRange> SplitIntoParts(int64_t length);

struct DownloadPartNode {
  static constexpr int kWaiting = -1;      // waiting or running
  static constexpr int kComplete = 0;
  static constexpr int kFileUnavailable = -2;

  FILE* file = nullptr;     // the part file, opened for appending
  int64_t position = 0;     // absolute offset of the next byte to receive
  int64_t end = 0;          // absolute offset of the part's last byte
  int64_t requestedFrom = 0;  // where the current attempt's range begins
  CURL* handle = nullptr;   // reused across the part's attempts
  std::string address;      // the effective address
  std::wstring path;        // the part file
  int status = kWaiting;    // or a libcurl code of the last transfer
  std::atomic<int64_t> received{0};  // bytes the part file holds
  // The package's digest, fed with every byte this part writes; only the
  // first part, whose bytes begin the package, has one. Null when no digest
  // is kept or it has lost track of the file (it is then taken afresh).
  Md5Context* digest = nullptr;
  // Bytes the part file held when the attempt began that the digest has not
  // read yet; they go in before the first new byte does.
  int64_t heldUndigested = 0;

  // Closes the file and releases the handle.
  void Release();
};

// libcurl's write function of a part (its data is the node). It writes up to
// the part's last byte and refuses the rest, which ends the transfer with a
// write error; so does a body that is not the part's range (a server that
// answered a range after the first byte with the whole package). The bytes
// it writes go into the part's digest, if it has one.
size_t WritePart(char* data, size_t size, size_t count, void* node);

// Reads the bytes the part file held when the attempt began into the part's
// digest (once). False, and the part keeps no digest, when the part has none,
// the file could not be read that far, or `stop` was raised meanwhile (a
// large resumed part is not read to its end for a downloader that is going).
bool DigestHeldBytes(DownloadPartNode& part, const std::atomic<bool>* stop = nullptr);

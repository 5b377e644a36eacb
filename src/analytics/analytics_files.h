// Where the tracker keeps its files: the data directory with the state file,
// the log file and the staging file. A "Set.ini" beside the executable may
// name the state file ("QZUsageAnalyticsIni" in section "Install"); else
// they lie in <base folder>\QZLocal\<appName>\.
#pragma once
#include <optional>
#include <string>

namespace kelvra::usage {

struct AnalyticsFiles {
  std::wstring dataDirectory;  // ends in the path separator
  std::wstring stateFile;
};

// `pointerFile` is the "Set.ini" to consult (it may be missing). With no
// file named there and no base folder, both paths are empty.
AnalyticsFiles LocateAnalyticsFiles(const std::wstring& appName, const std::wstring& pointerFile,
                                    const std::wstring& baseFolder);
// The same with this executable's "Set.ini" and the system's base folder.
AnalyticsFiles LocateAnalyticsFiles(const std::wstring& appName);

// Tests give the tracker a base folder of their own; the executable's
// "Set.ini" is then not read. None restores the system's.
void SetAnalyticsBaseFolderForTesting(std::optional<std::wstring> folder);

}  // namespace kelvra::usage

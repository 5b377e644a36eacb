/*
 * Loads and saves the tracker's identity in the "Base" section of the INI state file through the
 * profile-string helpers, converting between UTF-8 and wide text. LoadState fills in the state and
 * makes a device id when none is stored. ApplyResetRule then compares the stored address with the
 * server's and may sign out. Both call SaveState whenever they change the ids.
 */
#include "analytics/tracker_state.h"

#include "analytics/device_identity.h"
#include "utils/files.h"
#include "utils/profile_access.h"
#include "utils/text_convert.h"

namespace kelvra::usage {
namespace {

// Each value is read through a buffer of this many characters.
constexpr size_t kValueBuffer = 128;
constexpr wchar_t kBase[] = L"Base";

std::wstring Wide(const std::string& text) { return Utils::NarrowToWide(text, Utils::kUtf8CodePage); }
std::string Narrow(const std::wstring& text) { return Utils::WideToNarrow(text, Utils::kUtf8CodePage); }

std::string Read(const TrackerState& state, const wchar_t* key) {
  return Narrow(Utils::ReadProfileString(kBase, key, L"", kValueBuffer, state.stateFilePath));
}

void Write(const TrackerState& state, const wchar_t* section, const wchar_t* key, const std::string& value) {
  Utils::WriteProfileString(section, key, Wide(value), state.stateFilePath);
}

}  // namespace

void LoadState(TrackerState& state) {
  // Cleared first so that a missing file leaves these fields empty rather than stale.
  state.UserId.clear();
  state.DistinctId.clear();
  state.PrimaryDistinctId.clear();
  state.URL.clear();
  state.isLogined = false;
  if (!state.stateFilePath.empty() && Utils::FileExists(state.stateFilePath)) {
    state.DistinctId = Read(state, L"DistinctId");
    state.PrimaryDistinctId = Read(state, L"PrimaryDistinctId");
    // A file without the primary id reuses the distinct id.
    if (state.PrimaryDistinctId.empty()) state.PrimaryDistinctId = state.DistinctId;
    state.UserId = Read(state, L"UserId");
    state.UserVipLevel = static_cast<int32_t>(Utils::ReadProfileInt(kBase, L"UserVipLevel", 0, state.stateFilePath));
    // Only "OK", which SaveState writes for true, reads as signed in.
    state.isLogined = Read(state, L"isLogined") == "OK";
    state.URL = Read(state, L"URL");
  }
  if (state.DistinctId.empty()) {
    state.DistinctId = NewDeviceId();
    // Saved at once, but nothing is written when stateFilePath is empty.
    SaveState(state);
  }
}

void ApplyResetRule(TrackerState& state, const std::string& serverUrl) {
  // For example, a stored URL that differs from serverUrl clears the user and sets DistinctId back
  // to PrimaryDistinctId, the device id.
  if (state.URL != serverUrl || state.DistinctId.empty()) {
    state.UserId.clear();
    state.isLogined = false;
    if (state.PrimaryDistinctId.empty()) {
      state.DistinctId = NewDeviceId();
      state.PrimaryDistinctId = state.DistinctId;
    } else {
      state.DistinctId = state.PrimaryDistinctId;
    }
    state.URL = serverUrl;
    SaveState(state);
  }
  if (state.UserId.empty()) state.isLogined = false;
}

void SaveState(const TrackerState& state) {
  if (state.stateFilePath.empty()) return;
  Write(state, kBase, L"DistinctId", state.DistinctId);
  Write(state, kBase, L"PrimaryDistinctId", state.PrimaryDistinctId);
  Write(state, kBase, L"UserId", state.UserId);
  Write(state, kBase, L"UserVipLevel", std::to_string(state.UserVipLevel));
  Write(state, kBase, L"URL", state.URL);
  Write(state, kBase, L"isLogined", state.isLogined ? "OK" : "NG");
}

void WriteApplicationInfo(const TrackerState& state, const std::string& appStore, const std::string& appName,
                          const std::string& appVersion) {
  if (state.stateFilePath.empty()) return;
  Write(state, L"UninstallInfo", L"AppStore", appStore);
  Write(state, L"UninstallInfo", L"AppName", appName);
  Write(state, L"UninstallInfo", L"AppVersion", appVersion);
}

}  // namespace kelvra::usage

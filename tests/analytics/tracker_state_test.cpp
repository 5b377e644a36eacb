/*
 * Tests how TrackerState is kept in an INI state file. LoadState reads the [Base] section,
 * ApplyResetRule reconciles the sign-in with the current collection URL and stores the URL, and
 * SaveState and WriteApplicationInfo write values back. The fixture puts the state file in a temp
 * folder, and Start runs load then the reset rule, the order start-up uses. LocateAnalyticsFiles
 * decides where the data folder and the state file live.
 */
#include "analytics/tracker_state.h"

#include <gtest/gtest.h>

#include <regex>

#include "analytics/analytics_files.h"
#include "support/test_files.h"
#include "utils/files.h"
#include "utils/module_path.h"
#include "utils/profile_access.h"
#include "utils/text_convert.h"

namespace {

using namespace kelvra::usage;

const std::regex kGuid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
const std::string kUrl = "https://collect.example/sa?project=pc";

class TrackerStateTest : public ::testing::Test {
 protected:
  TrackerStateTest() { state_.stateFilePath = folder_.File(L"app_QZSConfigure.ini"); }

  std::string Stored(const wchar_t* key) const {
    // "(none)" as the default tells a missing key apart from an empty value. Values are read
    // through a 128-character buffer.
    return Utils::WideToNarrow(Utils::ReadProfileString(L"Base", key, L"(none)", 128, state_.stateFilePath),
                               Utils::kUtf8CodePage);
  }
  void Store(const std::string& text) const { WriteBytes(state_.stateFilePath, text); }

  // Start-up: load, then the reset rule.
  void Start(const std::string& url = kUrl) {
    LoadState(state_);
    ApplyResetRule(state_, url);
  }

  TempFolder folder_;
  TrackerState state_;
};

TEST_F(TrackerStateTest, FirstRunMakesADeviceIdAndSavesIt) {
  // With no file yet, a GUID is made and used as both ids, and everything is saved, with sign-in
  // stored as "NG".
  Start();
  EXPECT_TRUE(std::regex_match(state_.DistinctId, kGuid)) << state_.DistinctId;
  EXPECT_EQ(state_.PrimaryDistinctId, state_.DistinctId);
  EXPECT_FALSE(state_.isLogined);
  EXPECT_EQ(Stored(L"DistinctId"), state_.DistinctId);
  EXPECT_EQ(Stored(L"PrimaryDistinctId"), state_.DistinctId);
  EXPECT_EQ(Stored(L"URL"), kUrl);
  EXPECT_EQ(Stored(L"isLogined"), "NG");
  EXPECT_EQ(Stored(L"UserId"), "");
  EXPECT_EQ(Stored(L"UserVipLevel"), "0");

  // The next run keeps the id.
  const std::string id = state_.DistinctId;
  TrackerState next;
  // A second state on the same file picks up the stored id instead of making a new one.
  next.stateFilePath = state_.stateFilePath;
  LoadState(next);
  ApplyResetRule(next, kUrl);
  EXPECT_EQ(next.DistinctId, id);
}

TEST_F(TrackerStateTest, LoadingAndTheResetRule) {
  struct Case {
    const char* name;
    std::string file;
    std::string url;
    std::string distinctId, primaryId, userId;
    bool isLogined;
  };
  const std::string signedIn =
      "[Base]\r\nDistinctId=user-7\r\nPrimaryDistinctId=device-1\r\nUserId=user-7\r\nUserVipLevel=3\r\n"
      "URL=" + kUrl + "\r\nisLogined=OK\r\n";
  // A changed URL signs the user out: the distinct id reverts to the primary id and the user id is
  // cleared. Only upper-case "OK" together with a user id counts as signed in. A missing primary
  // id takes the distinct id's value.
  const Case cases[] = {
      {"signed in, same address", signedIn, kUrl, "user-7", "device-1", "user-7", true},
      {"another address signs out", signedIn, "http://127.0.0.1:1/sa?project=pc", "device-1", "device-1", "", false},
      {"lower-case ok is signed out", "[Base]\r\nDistinctId=user-7\r\nPrimaryDistinctId=device-1\r\nUserId=user-7\r\n"
                                      "URL=" + kUrl + "\r\nisLogined=ok\r\n",
       kUrl, "user-7", "device-1", "user-7", false},
      {"OK without a user is signed out", "[Base]\r\nDistinctId=device-2\r\nURL=" + kUrl + "\r\nisLogined=OK\r\n",
       kUrl, "device-2", "device-2", "", false},
      {"no primary id: the distinct id stands in", "[Base]\r\nDistinctId=device-3\r\nURL=http://old/sa\r\n",
       kUrl, "device-3", "device-3", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(c.file);
    // Each case starts from a fresh state so fields from the previous case cannot carry over.
    state_ = TrackerState();
    state_.stateFilePath = folder_.File(L"app_QZSConfigure.ini");
    Start(c.url);
    EXPECT_EQ(state_.DistinctId, c.distinctId);
    EXPECT_EQ(state_.PrimaryDistinctId, c.primaryId);
    EXPECT_EQ(state_.UserId, c.userId);
    EXPECT_EQ(state_.isLogined, c.isLogined);
    EXPECT_EQ(state_.URL, c.url);
    EXPECT_EQ(Stored(L"URL"), c.url);
  }
  // The last file has no VIP level, and loading leaves the level at 0.
  EXPECT_EQ(state_.UserVipLevel, 0);
}

TEST_F(TrackerStateTest, SavedValuesAndApplicationInfo) {
  state_.DistinctId = "user-9";
  state_.PrimaryDistinctId = "device-9";
  state_.UserId = "user-9";
  state_.UserVipLevel = 4;
  state_.URL = kUrl;
  state_.isLogined = true;
  SaveState(state_);
  // The arguments go in this order: store, application name, version. They land in the
  // [UninstallInfo] section.
  WriteApplicationInfo(state_, "KelvraInstaller.exe", "PXVideoTools.downloader", "1.7.9");
  EXPECT_EQ(Stored(L"isLogined"), "OK");
  EXPECT_EQ(Stored(L"UserVipLevel"), "4");
  EXPECT_EQ(Utils::ReadProfileString(L"UninstallInfo", L"AppName", L"", 128, state_.stateFilePath),
            L"PXVideoTools.downloader");
  EXPECT_EQ(Utils::ReadProfileString(L"UninstallInfo", L"AppStore", L"", 128, state_.stateFilePath),
            L"KelvraInstaller.exe");

  TrackerState loaded;
  loaded.stateFilePath = state_.stateFilePath;
  // Reloading shows that the level, the sign-in flag and the primary id survive a round trip.
  LoadState(loaded);
  EXPECT_EQ(loaded.UserVipLevel, 4);
  EXPECT_TRUE(loaded.isLogined);
  EXPECT_EQ(loaded.PrimaryDistinctId, "device-9");
}

TEST(AnalyticsFiles, DefaultPlaceAndTheSettingsPointer) {
  TempFolder folder;
  const wchar_t sep = Utils::kPathSeparator;
  const std::wstring base = folder.Path().wstring();
  const std::wstring pointer = folder.File(L"Set.ini");

  // The pointer file does not exist yet, so the default place applies: base/QZLocal/app/, with
  // app_QZSConfigure.ini inside.
  AnalyticsFiles files = LocateAnalyticsFiles(L"PXVideoTools.downloader", pointer, base);
  const std::wstring directory = base + sep + L"QZLocal" + sep + L"PXVideoTools.downloader" + sep;
  EXPECT_EQ(files.dataDirectory, directory);
  EXPECT_EQ(files.stateFile, directory + L"PXVideoTools.downloader_QZSConfigure.ini");

  // A named state file, written with forward slashes. Only the name is read
  // (through a 128-character buffer), so it need not be under the temp folder,
  // whose path may be longer than that.
  WriteBytes(pointer, "[Install]\r\nQZUsageAnalyticsIni=/qz-state/qz.ini\r\n");
  files = LocateAnalyticsFiles(L"PXVideoTools.downloader", pointer, base);
  // Forward slashes become the platform separator, and the data folder is the state file's folder
  // with a trailing separator.
  EXPECT_EQ(files.stateFile, std::wstring() + sep + L"qz-state" + sep + L"qz.ini");
  EXPECT_EQ(files.dataDirectory, std::wstring() + sep + L"qz-state" + sep);

  // A bare name holds no folder: the default place again.
  WriteBytes(pointer, "[Install]\r\nQZUsageAnalyticsIni=qz.ini\r\n");
  EXPECT_EQ(LocateAnalyticsFiles(L"PXVideoTools.downloader", pointer, base).dataDirectory, directory);

  // No base folder: no files, rather than a folder at the root of the drive.
  files = LocateAnalyticsFiles(L"PXVideoTools.downloader", pointer, L"");
  EXPECT_EQ(files.dataDirectory, L"");
  EXPECT_EQ(files.stateFile, L"");
}

}  // namespace

// The events of the setup package runner and of the earlier version's
// uninstaller: (code, value, text) on the runner's worker thread, in the same
// form as the downloaders' notifications.
#pragma once
#include <functional>
#include <string>

using InstallCallback = std::function<void(int, double, const std::wstring&)>;

enum InstallCode {
  IST_CODE_START = 2001,
  IST_CODE_PROGRESS = 2002,
  IST_CODE_SUCCESS = 2003,
  IST_CODE_FAIL = 2004,
};

// The value of IST_CODE_FAIL when the package crashed before it reported a
// final state (0 is its "Fail" state, 1000 an "Error=" line, 2.0 a package
// that could not be started).
constexpr double kSetupCrashedValue = 3.0;

// Facts the setup package reports about the installed product.
enum InstallResultCode {
  RESULT_INST_PATH = 3000,
  RESULT_EXE_PATH = 3001,
  RESULT_UNINST_EXE_PATH = 3002,
  RESULT_UNINST_EP = 3003,
  RESULT_START_URL = 3004,
  RESULT_STARTUP_STYLE = 3005,
  RESULT_TOP_SHOW_DETENTION = 3007,
  RESULT_FINISH_CLOSE_DETENTION = 3008,
  RESULT_MESSAGE = 3009,
};

enum UninstallCode {
  UNIST_CODE_START = 5001,  // never sent by the uninstaller: its start is progress 0
  UNIST_CODE_PROGRESS = 5002,
  UNIST_CODE_SUCCESS = 5003,
  UNIST_CODE_FAIL = 5004,
  UNIST_CODE_ERROR = 5005,
};

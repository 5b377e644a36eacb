// The install job's first step when an earlier version left an uninstaller:
// the uninstaller is copied into the work folder as "<AppName>_un_asa.exe"
// (it removes the files of its own folder, so it does not run from there) and
// the copy is run. With InsNew set the copy starts only once the product
// ("<AppName>.exe") has exited; the wait runs on the uninstaller's worker.
#pragma once
#include <memory>
#include <string>

#include "install/install_events.h"
#include "install/uninstaller.h"

// Where the copy goes: the work folder, a separator, the copy's name; empty
// when the work folder cannot be had.
std::wstring UninstallerCopyPath();

// Null when no uninstaller is handed or its file does not exist: the job
// goes straight on to the download. Otherwise the started uninstaller; a
// copy that failed shows as its 5004 event.
std::unique_ptr<UnInstaller> StartEarlierUninstall(const std::wstring& uninstallerPath,
                                                   InstallCallback callback);

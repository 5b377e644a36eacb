#include "download/win_downloader_win32.h"

#include <cstdio>
#include <thread>

#include "utils/files.h"
#include "utils/url_escape.h"

namespace {

// What the service saved is only a package if it is a Windows executable.
bool HoldsExecutable(const std::wstring& path) {
  FILE* file = Utils::OpenFileStream(path, L"rb");
  if (!file) return false;
  char mark[2] = {};
  const bool executable = std::fread(mark, 1, 2, file) == 2 && mark[0] == 'M' && mark[1] == 'Z';
  std::fclose(file);
  return executable;
}

}  // namespace

CWinDownloader::CBindCallback::~CBindCallback() { cancel_ = true; }

HRESULT CWinDownloader::CBindCallback::QueryInterface(REFIID, void** object) {
  if (object) *object = nullptr;
  return E_NOTIMPL;
}

ULONG CWinDownloader::CBindCallback::AddRef() { return 0; }
ULONG CWinDownloader::CBindCallback::Release() { return 0; }

HRESULT CWinDownloader::CBindCallback::OnStartBinding(DWORD, IBinding* binding) {
  binding_ = binding;
  return E_NOTIMPL;
}

HRESULT CWinDownloader::CBindCallback::GetPriority(LONG*) { return E_NOTIMPL; }
HRESULT CWinDownloader::CBindCallback::OnLowResource(DWORD) { return E_NOTIMPL; }

HRESULT CWinDownloader::CBindCallback::OnProgress(ULONG progress, ULONG maximum, ULONG, LPCWSTR) {
  if (cancel_) return E_ABORT;
  // Only a known total makes a fraction.
  if (maximum != 0 && callback_)
    callback_(DL_CODE_PROGRESS, static_cast<double>(progress) / static_cast<double>(maximum), L"");
  return S_OK;
}

HRESULT CWinDownloader::CBindCallback::OnStopBinding(HRESULT, LPCWSTR) { return E_NOTIMPL; }

HRESULT CWinDownloader::CBindCallback::GetBindInfo(DWORD*, BINDINFO* information) {
  if (information) information->dwCodePage = CP_UTF8;
  return E_NOTIMPL;
}

HRESULT CWinDownloader::CBindCallback::OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) {
  return E_NOTIMPL;
}

HRESULT CWinDownloader::CBindCallback::OnObjectAvailable(REFIID, IUnknown*) { return E_NOTIMPL; }

CWinDownloader::CWinDownloader(DownloadCallback callback, const std::wstring& url,
                               const std::wstring& path, Pause pause)
    : callback_(std::move(callback)),
      path_(path),
      url_(url),
      pause_(pause ? std::move(pause) : Pause([](std::chrono::milliseconds delay) {
        std::this_thread::sleep_for(delay);
      })),
      worker_(this, L"ABDEF", &CWinDownloader::WorkerBody) {}

CWinDownloader::~CWinDownloader() {
  bindCallback_.Cancel();
  worker_.Join();  // a worker never started ends without running
}

void CWinDownloader::StartDownload() {
  if (started_.exchange(true)) return;
  bindCallback_.SetCallback(callback_);
  if (worker_.Id() == Utils::Thread::kNoId) {
    callback_(DL_CODE_FAIL, 1.0, L"");  // no thread: say so rather than nothing
    return;
  }
  worker_.Resume();
}

void CWinDownloader::WorkerBody(void* downloader) {
  auto* self = static_cast<CWinDownloader*>(downloader);
  const HRESULT com = CoInitialize(nullptr);
  self->callback_(DL_CODE_START, 1.0, L"");
  if (self->path_.empty()) {
    self->callback_(DL_CODE_FAIL, 1.0, L"");
  } else {
    const std::wstring address =
        self->url_.rfind(L"file:///", 0) == 0 ? self->url_ : Utils::UrlEscape(self->url_);
    HRESULT result = E_FAIL;
    bool done = false;
    for (int attempt = 0; attempt < kAttempts && !done; ++attempt) {
      result = URLDownloadToFileW(nullptr, address.c_str(), self->path_.c_str(), 0, &self->bindCallback_);
      if (SUCCEEDED(result) && !HoldsExecutable(self->path_)) {
        // Completed, but with an error page or nothing: not the package.
        Utils::RemoveFile(self->path_);
        result = INET_E_DOWNLOAD_FAILURE;
      }
      done = SUCCEEDED(result);
      if (done) {
        self->callback_(DL_CODE_SUCCESS, 0, L"URLDownloadToFile");
      } else if (self->bindCallback_.Cancelled()) {
        break;  // going away: no more attempts
      } else {
        self->pause_(kRetryPause);
        if (self->bindCallback_.Cancelled()) break;  // went away during the pause
      }
    }
    if (!done) self->callback_(DL_CODE_FAIL, static_cast<double>(static_cast<int32_t>(result)), L"URLDownloadToFile");
  }
  if (SUCCEEDED(com)) CoUninitialize();
}

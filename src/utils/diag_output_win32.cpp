/*
 * Windows side of the trace. Formatting goes through the MinGW wide formatter, text goes to
 * OutputDebugStringW, and the stamp comes from local time. While an observer is set, a
 * first-in-line vectored exception handler catches the exceptions OutputDebugString raises and
 * passes the text to the observer, so the line stops there instead of reaching a debugger.
 */
#include <windows.h>

#include <string>

#include "utils/diag_log.h"
#include "utils/diag_output.h"
#include "utils/text_convert.h"

int CountFormattedWide(const wchar_t* format, va_list args) {
  // With a null buffer and size zero, the formatter returns the length it would write, not
  // counting the terminator.
  return __mingw_vsnwprintf(nullptr, 0, format, args);
}

int FormatWide(wchar_t* buffer, size_t size, const wchar_t* format, va_list args) {
  return __mingw_vsnwprintf(buffer, size, format, args);
}

void EmitDiagText(const wchar_t* text) { OutputDebugStringW(text); }

DiagStamp CaptureDiagStamp() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {static_cast<int>(GetCurrentProcessId()), static_cast<int>(GetCurrentThreadId()),
          now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond,
          now.wMilliseconds};
}

namespace {

// The debugger channel is an exception raised by OutputDebugString: the wide
// form where the system offers it, otherwise the ANSI form.
constexpr DWORD kWidePrintException = 0x4001000A;
constexpr DWORD kPrintException = 0x40010006;

// The installed handler, or null; it changes only through WatchDiagChannel, which SetDiagObserver
// calls under its lock.
PVOID g_handler = nullptr;

LONG CALLBACK ObserveDebugPrint(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* record = info->ExceptionRecord;
  // The text's address is in the second parameter, so a record with fewer parameters has none to
  // pass on.
  if (record->NumberParameters < 2) return EXCEPTION_CONTINUE_SEARCH;
  // If no observer takes the wide form, the code falls through and gives the system's normal
  // handling a chance.
  if (record->ExceptionCode == kWidePrintException &&
      PassToDiagObserver(reinterpret_cast<const wchar_t*>(record->ExceptionInformation[1])))
    return EXCEPTION_CONTINUE_EXECUTION;
  if (record->ExceptionCode == kPrintException) {
    // The ANSI form is widened with the ANSI code page before the observer sees it.
    const std::wstring text = Utils::NarrowToWide(
        reinterpret_cast<const char*>(record->ExceptionInformation[1]), Utils::kAnsiCodePage);
    if (PassToDiagObserver(text.c_str())) return EXCEPTION_CONTINUE_EXECUTION;
  }
  // Anything that is not observed goes on to the other handlers and any attached debugger, as if
  // this handler were absent.
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void WatchDiagChannel(bool observed) {
  // First argument 1 puts this handler ahead of handlers already installed; repeated calls with
  // the same state change nothing.
  if (observed && !g_handler) g_handler = AddVectoredExceptionHandler(1, ObserveDebugPrint);
  if (!observed && g_handler) {
    RemoveVectoredExceptionHandler(g_handler);
    g_handler = nullptr;
  }
}

#include <windows.h>

#include <cstdlib>

#include "app/installer_main.h"

// The command-line argument is ignored: the settings read the command line
// themselves.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) { return InstallerMain(instance); }

// An exception nobody catches ends the installer at once, as the run time's
// own handler does after it has printed the exception's type to a console
// this windowed program does not have; that printing would bring the run
// time's whole name demangler (about 45 KB) into the download people wait
// for. Only the installer's entry file defines it: the tests keep the
// verbose handler.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

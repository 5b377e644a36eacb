// The Network List Manager, created for this one question and released again.
#include <windows.h>
#include <initguid.h>
#include <netlistmgr.h>
#include <objbase.h>

#include "utils/network_check.h"

namespace Utils {

std::optional<ConnectivityReading> ReadConnectivity() {
  INetworkListManager* manager = nullptr;
  if (FAILED(CoCreateInstance(CLSID_NetworkListManager, nullptr, CLSCTX_ALL, IID_INetworkListManager,
                              reinterpret_cast<void**>(&manager))) ||
      !manager)
    return std::nullopt;
  ConnectivityReading reading;
  NLM_CONNECTIVITY flags = NLM_CONNECTIVITY_DISCONNECTED;
  if (SUCCEEDED(manager->GetConnectivity(&flags))) reading.flags = static_cast<uint32_t>(flags);
  if (reading.flags != 0) {
    VARIANT_BOOL connected = VARIANT_FALSE;
    // get_IsConnectedToInternet: mingw's header names the property's slot without "get_".
    reading.internet = SUCCEEDED(manager->IsConnectedToInternet(&connected)) && connected != VARIANT_FALSE;
  }
  manager->Release();
  CoFreeUnusedLibraries();
  return reading;
}

}  // namespace Utils

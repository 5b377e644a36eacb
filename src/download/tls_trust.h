// The certificate authorities that package requests trust. Verification of
// the server's certificate and name is never turned off: the package runs
// elevated. By default libcurl's own store decides; a PEM file named here
// replaces it (the tests' own authority).
#pragma once
#include <curl/curl.h>

#include <string>

// An empty path restores libcurl's default.
void SetTrustedAuthorityFile(const std::string& pemPath);

// Applies the choice to a handle; the result of the option, CURLE_OK when
// nothing is set.
CURLcode ApplyTrustedAuthority(CURL* handle);

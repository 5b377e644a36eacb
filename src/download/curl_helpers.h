// Small pieces both libcurl clients share: the library's text for a result
// code, and a body sink for requests whose body nobody reads.
#pragma once
#include <cstddef>
#include <string>

std::wstring CurlText(int code);
size_t DiscardCurlBody(char* data, size_t size, size_t count, void* context);

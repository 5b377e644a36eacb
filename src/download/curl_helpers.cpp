/*
 * Wide text for a libcurl result code, and a write callback that drops every body byte.
 */
#include "download/curl_helpers.h"

#include <curl/curl.h>

#include "utils/text_convert.h"

std::wstring CurlText(int code) {
  return Utils::NarrowToWide(curl_easy_strerror(static_cast<CURLcode>(code)), Utils::kUtf8CodePage);
}

size_t DiscardCurlBody(char*, size_t size, size_t count, void*) { return size * count; }

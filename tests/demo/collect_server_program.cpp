// The demo's analytics collection server: the tests' collection server as a
// program of its own. It listens on a free loopback port, answers 200 on
// "/sa", and prints every record of every batch as the batch arrives, one line
// each, in arrival order. It stops by itself after --max-seconds, and on
// SIGTERM or SIGINT.
//   collect-server [--port-file PATH] [--max-seconds N]
// The first line on standard output is "listening on 127.0.0.1:<port>"; the
// port also goes to PATH (written whole when the server is up).
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <json/value.h>

#include "fixtures/collect_server.h"

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int signal) { g_stopSignal = signal; }

// The text between quotes, with the control characters that would break
// the line escaped.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\')
      out += std::string("\\") + c;
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out + "\"";
}

// The event name (or the record type for records without one), "[IN]" for
// the installer's events (group "AB" = "IN"), then what names the event: a
// task's name, reason and elapsed seconds, a click's or view's name, or a
// reason. For example: QzEventTask [IN] task "下载器启动" reason "" elapsed 0
std::string Describe(const Json::Value& record) {
  if (!record.isObject()) return "(not a record)";
  const Json::Value& p = record["properties"];
  const std::string event = record["event"].asString();
  std::string line = event.empty() ? record["type"].asString() : event;
  const bool installer = p.isObject() && p["qzc_ab"].asString() == "IN";
  if (installer) line += " [IN]";
  if (p.isObject() && p.isMember("qz_task_name")) {
    line += " task " + Quoted(p["qz_task_name"].asString()) + " reason " + Quoted(p["qz_reason"].asString());
    if (p.isMember("qz_task_elapsed")) {
      std::ostringstream elapsed;
      elapsed << p["qz_task_elapsed"].asDouble();
      line += " elapsed " + elapsed.str();
    }
  } else if (p.isObject() && p.isMember("qz_name")) {
    const char* kind = event == "QzEventClick" ? " click " : event == "QzEventView" ? " view " : " name ";
    line += kind + Quoted(p["qz_name"].asString());
  } else if (p.isObject() && p.isMember("qz_reason")) {
    line += " reason " + Quoted(p["qz_reason"].asString());
  }
  return line;
}

int Usage() {
  std::cerr << "usage: collect-server [--port-file PATH] [--max-seconds N]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string portFile;
  long maxSeconds = 600;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--port-file" && i + 1 < argc) {
      portFile = argv[++i];
    } else if (argument == "--max-seconds" && i + 1 < argc) {
      char* end = nullptr;
      maxSeconds = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || maxSeconds <= 0) return Usage();
    } else {
      return Usage();
    }
  }
  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGINT, OnStopSignal);

  fixtures::CollectServer server;
  std::cout << "listening on 127.0.0.1:" << server.Port() << std::endl;
  if (!portFile.empty()) {
    // Written beside and renamed, so a reader never sees half a number.
    const std::string partial = portFile + ".partial";
    std::ofstream(partial) << server.Port() << "\n";
    if (std::rename(partial.c_str(), portFile.c_str()) != 0) {
      std::cerr << "collect-server: cannot write " << portFile << "\n";
      return 1;
    }
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(maxSeconds);
  size_t shown = 0, events = 0;
  const auto showNew = [&] {
    const std::vector<fixtures::CollectedRequest> requests = server.Requests();
    for (; shown < requests.size(); ++shown) {
      const fixtures::CollectedRequest& request = requests[shown];
      if (!request.decodeError.empty()) {
        std::cout << "batch " << shown + 1 << ": not decoded (" << request.decodeError << ")" << std::endl;
        continue;
      }
      std::cout << "batch " << shown + 1 << ": " << request.records.size() << " records" << std::endl;
      for (const Json::Value& record : request.records)
        std::cout << "event " << ++events << ": " << Describe(record) << std::endl;
    }
  };
  // Short waits, so a signal or the deadline is noticed within a fifth of a second.
  while (g_stopSignal == 0 && std::chrono::steady_clock::now() < deadline) {
    server.WaitForRequests(shown + 1, std::chrono::milliseconds(200));
    showNew();
  }
  showNew();
  std::cout << "stopped (" << (g_stopSignal != 0 ? "signal" : "time limit") << "): " << shown
            << " batches, " << events << " events" << std::endl;
  return 0;
}

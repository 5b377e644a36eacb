// How fast the analytics core queues records and empties a full queue:
// Sdk::Track of a record with the installer's load (20 presets, 8 event
// properties) on one thread, against building and writing the same record
// with jsoncpp in the same run; and the time to send 1024 queued records to
// a collection server on loopback.
#include <json/value.h>
#include <json/writer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/core/record_builder.h"
#include "analytics/core/sdk.h"
#include "fixtures/collect_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using usage_analytics::PropertiesNode;
using usage_analytics::Sdk;

constexpr int kTrackRecords = 200000;
constexpr int kTrackRounds = 3;
constexpr double kTrackTarget = 1.5;  // times jsoncpp's rate
constexpr double kFlushTargetSeconds = 0.5;
constexpr int kFlushRounds = 5;

double Seconds(Clock::duration elapsed) { return std::chrono::duration<double>(elapsed).count(); }

PropertiesNode Presets() {
  PropertiesNode presets;
  for (int i = 0; i < 14; ++i)
    presets.SetString("qz_preset_" + std::to_string(i), "value of preset " + std::to_string(i));
  presets.SetString("$os", "Windows");
  presets.SetString("$os_version", "10.0.19045");
  presets.SetString("$app_version", "1.7.9");
  presets.SetNumber("$screen_width", int32_t{1920});
  presets.SetNumber("$screen_height", int32_t{1080});
  presets.SetString("qz_l10n_locale", "zh_CN");
  return presets;
}

PropertiesNode EventProperties() {
  PropertiesNode properties;
  properties.SetString("AB", "IN");
  properties.SetString("task_name", "download");
  properties.SetString("task_state", "success");
  properties.SetString("url", "http://packages.pellux.example/software/375/setup.exe");
  properties.SetNumber("duration", 12.5);
  properties.SetNumber("code", int32_t{1003});
  properties.SetBool("retry", false);
  properties.SetString("message", "\xe4\xb8\x8b\xe8\xbd\xbd\xe5\xae\x8c\xe6\x88\x90");
  return properties;
}

// The peer: the same record as a jsoncpp value, written compactly and kept
// in a queue of the same capacity. It is given every advantage a careful
// user would take: one writer and one stream for all records, the event's
// members merged by iterating the value directly.
Json::Value JsonProperties(const PropertiesNode& properties) {
  Json::Value value(Json::objectValue);
  for (const auto& [name, node] : properties) {
    using Kind = usage_analytics::utils::ValueNode;
    switch (node.kind()) {
      case Kind::STRING: value[name] = node.text(); break;
      case Kind::INT: value[name] = Json::Int64(node.integer()); break;
      case Kind::NUMBER: value[name] = node.number(); break;
      case Kind::BOOL: value[name] = node.boolean(); break;
      default: break;
    }
  }
  return value;
}

double JsoncppRecordsPerSecond(const PropertiesNode& presets, const PropertiesNode& properties) {
  const Json::Value presetValues = JsonProperties(presets);
  const Json::Value propertyValues = JsonProperties(properties);
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  const std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
  std::deque<std::string> queue;
  std::ostringstream text;
  const auto start = Clock::now();
  for (int i = 0; i < kTrackRecords; ++i) {
    Json::Value merged = presetValues;
    for (auto member = propertyValues.begin(); member != propertyValues.end(); ++member)
      merged[member.name()] = *member;
    Json::Value lib(Json::objectValue);
    lib["$lib"] = "cpp";
    lib["$lib_method"] = "code";
    lib["$lib_version"] = "0.9";
    Json::Value record(Json::objectValue);
    record["_track_id"] = Json::Int64(usage_analytics::NewTrackId());
    record["distinct_id"] = "bench-device-0001";
    record["event"] = "QzEventTask";
    record["lib"] = std::move(lib);
    record["properties"] = std::move(merged);
    record["time"] = Json::Int64(usage_analytics::NowMilliseconds());
    record["type"] = "track";
    text.str(std::string());
    text.clear();
    writer->write(record, &text);
    queue.push_back(text.str());
    if (queue.size() > usage_analytics::Consumer::kCapacity) queue.pop_front();
  }
  return kTrackRecords / Seconds(Clock::now() - start);
}

double TrackRecordsPerSecond(const PropertiesNode& properties) {
  const auto start = Clock::now();
  for (int i = 0; i < kTrackRecords; ++i) Sdk::Track("QzEventTask", properties);
  return kTrackRecords / Seconds(Clock::now() - start);
}

}  // namespace

int main() {
  // A name of this run's own, so runs side by side never share the file.
  const std::filesystem::path staging =
      std::filesystem::temp_directory_path() /
      ("kelvra-analytics-bench-" + std::to_string(std::random_device()()) + "-" +
       std::to_string(Clock::now().time_since_epoch().count()) + ".txt");
  fixtures::CollectServer server;
  if (!Sdk::Init(staging.string(), server.Url(), "bench-device-0001", false)) {
    std::fprintf(stderr, "the analytics core did not start\n");
    return 1;
  }
  Sdk::RegisterSuperProperties(Presets());
  const PropertiesNode properties = EventProperties();
  const PropertiesNode presets = *Sdk::Instance()->ReadState().superProperties;  // with "$lib", "$lib_version"

  // Alternating rounds, best of each, so both see the same machine.
  double ours = 0, peer = 0;
  for (int round = 0; round < kTrackRounds; ++round) {
    ours = std::max(ours, TrackRecordsPerSecond(properties));
    peer = std::max(peer, JsoncppRecordsPerSecond(presets, properties));
  }
  const double ratio = ours / peer;
  std::printf("Track, 20 presets + 8 properties, one thread: %.0f records/s; jsoncpp building and writing the same "
              "record: %.0f records/s; ratio %.2f (target >= %.1f: %s)\n",
              ours, peer, ratio, kTrackTarget, ratio >= kTrackTarget ? "met" : "MISSED");

  std::vector<double> flushes;
  for (int round = 0; round < kFlushRounds; ++round) {
    Sdk::Instance()->consumer().Flush();  // empty the queue the previous step left
    for (size_t i = 0; i < usage_analytics::Consumer::kCapacity; ++i) Sdk::Track("QzEventTask", properties);
    const size_t before = server.RequestCount();
    const auto start = Clock::now();
    const bool sent = Sdk::Flush();
    flushes.push_back(Seconds(Clock::now() - start));
    if (!sent || server.RequestCount() - before != 35) {
      std::fprintf(stderr, "flush failed or sent %zu posts\n", server.RequestCount() - before);
      return 1;
    }
  }
  std::sort(flushes.begin(), flushes.end());
  const double median = flushes[flushes.size() / 2];
  std::printf("Flush of 1024 records (35 posts) to loopback: median %.3f s, best %.3f s over %d rounds (target < %.1f s: %s)\n",
              median, flushes.front(), kFlushRounds, kFlushTargetSeconds,
              median < kFlushTargetSeconds ? "met" : "MISSED");

  Sdk::Shutdown();
  std::filesystem::remove(staging);
  return 0;
}

// An HTTP answerer on 127.0.0.1 for the header fuzzer: one thread, one
// connection at a time; each request gets the bytes set for its path, as
// they are, and its connection is closed. It stops with its owner, or by
// itself after a minute without a connection.
#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace fuzz {

class RawHttpServer {
 public:
  // Requests for "/final" get `final`, all others `answer` (SetAnswer).
  explicit RawHttpServer(std::string final);
  ~RawHttpServer();
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  int Port() const { return port_; }
  void SetAnswer(std::string answer);
  // Requests answered since the start.
  int Requests() const { return requests_; }

 private:
  void Serve();
  void Answer(int connection);

  int listener_ = -1;
  int port_ = 0;
  std::string final_;
  std::mutex mutex_;
  std::string answer_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace fuzz

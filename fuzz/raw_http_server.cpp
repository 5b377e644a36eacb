/*
 * Serves fixed HTTP answers on a loopback port from one background thread, which the constructor
 * starts. Serve polls the listener, accepts one connection at a time and hands it to Answer.
 * Answer reads the request head, takes final_ for "/final" or answer_ for any other path under
 * mutex_, sends it and half-closes. SetAnswer may run on another thread meanwhile. The destructor
 * sets stopping_ and joins the thread before it closes the listener.
 */
#include "raw_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace fuzz {
namespace {

// Serve returns by itself after this long without a new connection; the destructor can still join
// the ended thread.
constexpr int kIdleLimitMs = 60000;
constexpr int kReadWaitMs = 5000;  // per read of a request, per send of an answer
constexpr size_t kMaxRequest = 65536;

bool WaitReadable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, ms) == 1;
}

}  // namespace

RawHttpServer::RawHttpServer(std::string final) : final_(std::move(final)) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("no loopback listener");
  port_ = ntohs(address.sin_port);
  // The thread starts last, once listener_ and port_ are set, because Serve reads listener_ at
  // once.
  thread_ = std::thread([this] { Serve(); });
}

RawHttpServer::~RawHttpServer() {
  // Serve checks this at least every 100 ms poll, so the join waits about that long plus any
  // connection being answered.
  stopping_ = true;
  thread_.join();
  close(listener_);
}

void RawHttpServer::SetAnswer(std::string answer) {
  std::lock_guard lock(mutex_);
  answer_ = std::move(answer);
}

void RawHttpServer::Serve() {
  auto lastConnection = std::chrono::steady_clock::now();
  while (!stopping_) {
    if (!WaitReadable(listener_, 100)) {
      if (std::chrono::steady_clock::now() - lastConnection > std::chrono::milliseconds(kIdleLimitMs)) return;
      continue;
    }
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    const timeval sendWait{kReadWaitMs / 1000, 0};
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &sendWait, sizeof sendWait);
    lastConnection = std::chrono::steady_clock::now();
    Answer(connection);
    close(connection);
  }
}

void RawHttpServer::Answer(int connection) {
  // The request up to its blank line (no request here has a body).
  std::string request;
  char block[4096];
  // Reading stops at the blank line that ends the head, or once 64 KiB are buffered; a silent or
  // closed peer gets no answer.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequest) {
    if (!WaitReadable(connection, kReadWaitMs)) return;
    const ssize_t got = recv(connection, block, sizeof block, 0);
    if (got <= 0) return;
    request.append(block, static_cast<size_t>(got));
  }
  // If the request has no space, find returns npos and the +1 wraps to 0, so the compare tests the
  // request's start.
  const size_t pathStart = request.find(' ') + 1;
  const bool final = request.compare(pathStart, 7, "/final ") == 0;
  std::string answer;
  {
    std::lock_guard lock(mutex_);
    // The copy is taken under the lock, so a SetAnswer during the send leaves the outgoing bytes
    // unchanged.
    answer = final ? final_ : answer_;
  }
  ++requests_;
  for (size_t sent = 0; sent < answer.size();) {
    const ssize_t put = send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
    if (put <= 0) return;
    sent += static_cast<size_t>(put);
  }
  shutdown(connection, SHUT_WR);
}

}  // namespace fuzz

// SlowVersionServer: a version server for the update-check tests that
// takes its time. It listens on 127.0.0.1 (a port the system picks) and
// answers every request, one connection at a time, with a fixed body once
// `delay` has passed since the request arrived, as a slow server across
// the world would. Its end does not wait out the delay.
//
// Host() is what SetVersionCheckHost takes; Requests() may be read from any
// thread.
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace shell::testing {

class SlowVersionServer {
public:
    SlowVersionServer(std::string body, std::chrono::milliseconds delay) : body_(std::move(body)), delay_(delay) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::pipe(wake_) != 0) {
            ADD_FAILURE() << "SlowVersionServer: cannot listen on 127.0.0.1";
            return;
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~SlowVersionServer() {
        if (thread_.joinable()) {
            (void)!::write(wake_[1], "x", 1);
            thread_.join();
        }
        for (int fd : {listener_, wake_[0], wake_[1]})
            if (fd >= 0) ::close(fd);
    }
    SlowVersionServer(const SlowVersionServer&) = delete;
    SlowVersionServer& operator=(const SlowVersionServer&) = delete;

    std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Requests received so far (answered or not).
    int Requests() const { return requests_.load(); }

private:
    // Waits for `fd` to be readable for up to `timeoutMs` (-1: no limit);
    // false when the server is told to end.
    bool WaitReadable(int fd, int timeoutMs) const {
        for (;;) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            const int ready = ::poll(fds, 2, timeoutMs);
            if (ready < 0 && errno == EINTR) continue;
            return ready >= 0 && fds[1].revents == 0;
        }
    }

    void Run() {
        while (WaitReadable(listener_, -1)) {
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            if (ReadHead(connection)) {
                ++requests_;
                // The pause of the slow server; the end of the test cuts it.
                pollfd wake{wake_[0], POLLIN, 0};
                const bool ending = ::poll(&wake, 1, static_cast<int>(delay_.count())) > 0;
                if (!ending) Answer(connection);
            }
            ::close(connection);
        }
    }

    bool ReadHead(int connection) const {
        std::string head;
        char buffer[2048];
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (!WaitReadable(connection, -1)) return false;
            const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
            if (count <= 0) return false;
            head.append(buffer, static_cast<size_t>(count));
        }
        return true;
    }

    void Answer(int connection) const {
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                  std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
        for (size_t sent = 0; sent < reply.size();) {
            const ssize_t count = ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) return;
            sent += static_cast<size_t>(count);
        }
    }

    std::string body_;
    std::chrono::milliseconds delay_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::thread thread_;
};

} // namespace shell::testing

// FakeHttpServer: a small HTTP/1.1 server for tests, listening on
// 127.0.0.1 at a port the system picks, served by one background thread
// from construction to destruction. Each configured path answers with its
// status, body and headers, at once or after a delay, or not at all (the
// connection is held open, unanswered), or with a body that stops short
// (its announced length longer than what is sent, or the rest held back
// until the client goes); any other path answers 404. Every
// request's target (path and query, as sent) is recorded in arrival order,
// before its answer's delay.
//
// One connection at a time, one request per connection (each answer says
// "Connection: close"). Configure paths before the requests that use them;
// Requests() and WaitForRequests() may be called from any thread. The
// destructor cuts any delay or held connection short.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace qytest {

class FakeHttpServer {
public:
    struct Answer {
        int Status = 200;
        std::string Body{};
        std::vector<std::pair<std::string, std::string>> Headers{};
        // Time between the request's arrival and its answer.
        std::chrono::milliseconds Delay{0};
        // No answer at all: the connection stays open until the server goes
        // (or kHoldLimit passes, so that a client nothing stops cannot hang
        // the tests).
        bool Silent = false;
        // The Content-Length announced; -1 announces the body's own length.
        // A longer one makes the answer end short of what it promised.
        int64_t AnnouncedLength = -1;
        // Sends only this many bytes of the body, then keeps the connection
        // open, sending nothing more, until the client closes it, the
        // server goes or kHoldLimit passes; npos sends the whole body.
        size_t StallAfter = std::string::npos;
    };

    static constexpr std::chrono::milliseconds kHoldLimit{30000};

    FakeHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::pipe(wake_) != 0) {
            ADD_FAILURE() << "FakeHttpServer: cannot listen on 127.0.0.1: " << std::strerror(errno);
            return;
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { RunLoop(); });
    }

    ~FakeHttpServer() {
        if (thread_.joinable()) {
            const char stop = 'x';
            (void)!::write(wake_[1], &stop, 1);
            thread_.join();
        }
        for (int fd : {listener_, wake_[0], wake_[1]})
            if (fd >= 0) ::close(fd);
    }

    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" + target.
    std::string Url(const std::string& target) const {
        return "http://127.0.0.1:" + std::to_string(port_) + target;
    }

    // `path` (without the query) answers `status` and `body`.
    void Serve(const std::string& path, std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        answers_[path] = Answer{status, std::move(body), {}};
    }
    void Serve(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    // `path` answers 302 with "Location: " + `location`.
    void Redirect(const std::string& path, const std::string& location, int status = 302) {
        Serve(path, Answer{.Status = status, .Headers = {{"Location", location}}});
    }
    // `path` takes the request and never answers it.
    void Hold(const std::string& path) { Serve(path, Answer{.Silent = true}); }

    // The targets of the requests received so far ("/a/b?x=1").
    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Blocks until `count` requests have arrived; false if `limit` passes
    // first.
    bool WaitForRequests(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) const {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
    }

private:
    static const char* ReasonPhrase(int status) {
        switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
        }
    }

    // Waits up to `wait`; true when the server is told to end meanwhile.
    bool EndsWithin(std::chrono::milliseconds wait) const {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd wake{wake_[0], POLLIN, 0};
            const int ready = ::poll(&wake, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
            if (ready < 0 && errno == EINTR) continue;
            return ready != 0;
        }
    }

    void RunLoop() {
        for (;;) {
            pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents != 0) return;
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            AnswerConnection(connection);
            ::close(connection);
        }
    }

    // Reads one request's head and answers it; a connection closed before
    // a full head gets no answer, nor one whose delay the server's end cuts.
    void AnswerConnection(int connection) {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            pollfd fds[2] = {{connection, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents != 0) return;
            const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
            if (count <= 0) return;
            head.append(buffer, static_cast<size_t>(count));
        }
        // "GET /path?query HTTP/1.1"
        const size_t targetStart = head.find(' ') + 1;
        const size_t targetEnd = head.find(' ', targetStart);
        const std::string target = head.substr(targetStart, targetEnd - targetStart);
        const std::string path = target.substr(0, target.find('?'));

        FakeHttpServer::Answer answer{.Status = 404, .Body = "Not found"};
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(target);
            if (auto found = answers_.find(path); found != answers_.end()) answer = found->second;
        }
        arrived_.notify_all();
        const auto wait = answer.Silent ? kHoldLimit : answer.Delay;
        if (wait > std::chrono::milliseconds::zero() && (EndsWithin(wait) || answer.Silent)) return;
        const std::string length = answer.AnnouncedLength >= 0 ? std::to_string(answer.AnnouncedLength)
                                                                : std::to_string(answer.Body.size());
        std::string reply = "HTTP/1.1 " + std::to_string(answer.Status) + " " + ReasonPhrase(answer.Status) + "\r\n";
        reply += "Content-Type: text/plain\r\nContent-Length: " + length + "\r\n";
        for (const auto& [name, value] : answer.Headers) reply += name + ": " + value + "\r\n";
        reply += "Connection: close\r\n\r\n" + answer.Body.substr(0, answer.StallAfter);
        for (size_t sent = 0; sent < reply.size();) {
            const ssize_t count = ::send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) return;
            sent += static_cast<size_t>(count);
        }
        if (answer.StallAfter < answer.Body.size()) HoldUntilClosed(connection);
    }

    // Waits, sending nothing, until the client closes `connection` (or
    // sends anything), the server is told to end, or kHoldLimit passes.
    void HoldUntilClosed(int connection) const {
        const auto deadline = std::chrono::steady_clock::now() + kHoldLimit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left <= std::chrono::milliseconds::zero()) return;
            pollfd fds[2] = {{connection, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            return;
        }
    }

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::map<std::string, FakeHttpServer::Answer> answers_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

} // namespace qytest

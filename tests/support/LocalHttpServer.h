/*
 * Runs an HTTP server on a loopback socket, with a port the system picks, on its own thread,
 * taking one connection at a time. serve polls the listener every 50 ms so that the destructor's
 * stop flag is seen, and hands each connection to handle. handle reads the head and the body its
 * Content-Length asks for, records the request under the mutex, then answers, or holds the
 * connection open when neverAnswer is set. status, reply and neverAnswer are read on the server
 * thread without the lock, so tests set them before the request goes out.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velarun::testing {

// One request as the server received it.
struct ReceivedRequest {
    std::string method;
    std::string target;  // path and query, as sent
    std::string headers;
    std::string body;
};

// A small HTTP/1.1 server on 127.0.0.1 (a free port) for the tests of the upload: it records
// every request and answers each with the status and text it was given, or never answers.
class LocalHttpServer {
public:
    int status = 200;
    std::string reply;
    bool neverAnswer = false;

    LocalHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname below reads back the one it chose.
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        // The flag is set before join: serve and handle check it at least every 50 ms, so the
        // thread ends within about that long.
        stopping_ = true;
        thread_.join();
        ::close(listener_);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "http://127.0.0.1:port"
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    std::vector<ReceivedRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    bool readable(int socket, int milliseconds) const {
        pollfd p{socket, POLLIN, 0};
        return ::poll(&p, 1, milliseconds) > 0;
    }

    void serve() {
        while (!stopping_) {
            if (!readable(listener_, 50)) continue;
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) continue;
            handle(connection);
            ::close(connection);
        }
    }

    void handle(int connection) {
        std::string data;
        std::size_t headerEnd = std::string::npos;
        std::size_t needed = 0;
        char buffer[4096];
        while (!stopping_) {
            // The request is whole once the data holds the head, the four bytes of the blank line
            // and the body; a head ending at 100 with Content-Length 20 needs 124 bytes.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + needed) break;
            if (!readable(connection, 50)) continue;
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            // A connection that closes or fails before the request is whole records nothing.
            if (got <= 0) return;
            data.append(buffer, static_cast<std::size_t>(got));
            if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos)
                needed = contentLength(data.substr(0, headerEnd));
        }
        if (headerEnd == std::string::npos) return;
        ReceivedRequest request;
        const std::size_t lineEnd = data.find("\r\n");
        const std::string line = data.substr(0, lineEnd);
        const std::size_t space1 = line.find(' ');
        const std::size_t space2 = line.find(' ', space1 + 1);
        request.method = line.substr(0, space1);
        request.target = line.substr(space1 + 1, space2 - space1 - 1);
        request.headers = data.substr(lineEnd + 2, headerEnd - lineEnd - 2);
        request.body = data.substr(headerEnd + 4, needed);
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        // With neverAnswer, keeps reading until the client closes or the server stops, so the
        // client waits out its own timeout.
        if (neverAnswer) {
            while (!stopping_ && ::recv(connection, buffer, sizeof buffer, MSG_DONTWAIT) != 0) readable(connection, 50);
            return;
        }
        const std::string answer = "HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Type: text/plain\r\n" +
                                   "Content-Length: " + std::to_string(reply.size()) +
                                   "\r\nConnection: close\r\n\r\n" + reply;
        std::size_t sent = 0;
        while (sent < answer.size()) {
            const ssize_t n = ::send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

    // Finds the first content-length header whatever its case; with none, or with no digits after
    // it, the body length is 0.
    static std::size_t contentLength(const std::string& headers) {
        const std::string key = "content-length:";
        std::string lower = headers;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::size_t at = lower.find(key);
        return at == std::string::npos ? 0 : std::strtoul(lower.c_str() + at + key.size(), nullptr, 10);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> requests_;
};

}  // namespace velarun::testing

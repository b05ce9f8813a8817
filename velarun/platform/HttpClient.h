#pragma once

#include <memory>
#include <string>

namespace velarun {

// What came back from one request. `transferred` is false when the request could not be sent
// or the reply not read (no connection, a time-out, a broken transfer); `status` is the final
// HTTP status after redirects (0 when none arrived).
struct HttpReply {
    bool transferred = false;
    long status = 0;
    std::string text;

    bool succeeded() const { return transferred && status >= 200 && status <= 299; }
};

// One synchronous request, used once.
class HttpRequest {
public:
    virtual ~HttpRequest() = default;
    virtual HttpReply get(const std::string& address) = 0;
    virtual HttpReply post(const std::string& address, const std::string& contentType, const std::string& body) = 0;
};

// Makes requests; nothing when no request can be created (no network library).
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual std::unique_ptr<HttpRequest> newRequest() = 0;
};

}  // namespace velarun

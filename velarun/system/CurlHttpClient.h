#pragma once

#include <chrono>

#include "velarun/platform/HttpClient.h"

namespace velarun {

// HTTP over libcurl. Redirects are followed; the connection and the whole request have time
// limits, so that a service that never answers cannot hold the program; at most the first
// `maxReplyBytes` of a reply are kept.
class CurlHttpClient : public HttpClient {
public:
    struct Limits {
        std::chrono::milliseconds connect{15000};
        std::chrono::milliseconds total{60000};
        std::size_t maxReplyBytes = 9999;
    };

    CurlHttpClient();
    explicit CurlHttpClient(Limits limits);
    std::unique_ptr<HttpRequest> newRequest() override;

private:
    Limits limits_;
};

}  // namespace velarun

/*
 * Implements HttpClient over libcurl's easy interface. The client only holds the limits and makes
 * sure libcurl's global setup runs once. Each request owns one easy handle. Get and post set their
 * method options on it, and perform then applies the shared ones: address, redirect and protocol
 * rules, time limits, and a write callback that fills a bounded ReplyBuffer.
 */
#include "velarun/system/CurlHttpClient.h"

#include <curl/curl.h>

#include <mutex>

namespace velarun {

namespace {

constexpr long kMaxRedirects = 10;

void initialiseOnce() {
    static std::once_flag once;
    // call_once runs the global setup a single time, however many clients are constructed and from
    // whatever threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct ReplyBuffer {
    std::string text;
    std::size_t limit = 0;
};

// Keeps the start of the reply and reads the rest away, so that the transfer ends normally.
std::size_t collectReply(char* data, std::size_t size, std::size_t count, void* user) {
    auto* buffer = static_cast<ReplyBuffer*>(user);
    const std::size_t bytes = size * count;
    if (buffer->text.size() < buffer->limit)
        buffer->text.append(data, std::min(bytes, buffer->limit - buffer->text.size()));
    return bytes;
}

class CurlRequest : public HttpRequest {
public:
    CurlRequest(CURL* handle, const CurlHttpClient::Limits& limits) : handle_(handle), limits_(limits) {}
    // Copying is deleted so that the handle is cleaned up exactly once.
    ~CurlRequest() override { curl_easy_cleanup(handle_); }
    CurlRequest(const CurlRequest&) = delete;
    CurlRequest& operator=(const CurlRequest&) = delete;

    HttpReply get(const std::string& address) override {
        // Options stay on the handle, so this switches back from POST after an earlier post.
        curl_easy_setopt(handle_, CURLOPT_HTTPGET, 1L);
        return perform(address, nullptr);
    }

    HttpReply post(const std::string& address, const std::string& contentType, const std::string& body) override {
        curl_slist* headers = curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str());
        curl_easy_setopt(handle_, CURLOPT_POST, 1L);
        // libcurl keeps this pointer instead of copying the body, so body must live until perform
        // returns, which it does here.
        curl_easy_setopt(handle_, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        const HttpReply reply = perform(address, headers);
        // Freed only after perform, because the handle points at the list until then.
        curl_slist_free_all(headers);
        return reply;
    }

private:
    HttpReply perform(const std::string& address, curl_slist* headers) {
        ReplyBuffer buffer;
        buffer.limit = limits_.maxReplyBytes;
        curl_easy_setopt(handle_, CURLOPT_URL, address.c_str());
        // A get passes null here, which clears the header list an earlier post left on the handle.
        curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(handle_, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(handle_, CURLOPT_MAXREDIRS, kMaxRedirects);
        // Redirects, too, may lead only to http or https.
        curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connect.count()));
        curl_easy_setopt(handle_, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.total.count()));
        // Time limits are enforced without signals, which libcurl needs in a program with threads.
        curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, collectReply);
        curl_easy_setopt(handle_, CURLOPT_WRITEDATA, &buffer);
        HttpReply reply;
        reply.transferred = curl_easy_perform(handle_) == CURLE_OK;
        long status = 0;
        // Read even when the transfer failed; it stays 0 when no response arrived.
        curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
        reply.status = status;
        reply.text = std::move(buffer.text);
        return reply;
    }

    CURL* handle_;
    CurlHttpClient::Limits limits_;
};

}  // namespace

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Limits{}) {}

CurlHttpClient::CurlHttpClient(Limits limits) : limits_(limits) { initialiseOnce(); }

std::unique_ptr<HttpRequest> CurlHttpClient::newRequest() {
    CURL* handle = curl_easy_init();
    // Callers get null when libcurl cannot create a handle.
    if (handle == nullptr) return nullptr;
    return std::make_unique<CurlRequest>(handle, limits_);
}

}  // namespace velarun

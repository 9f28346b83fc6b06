#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "runtime/HttpForm.h"

namespace rt {

/// What to send: an address, GET or POST, an optional body and a time-out for the whole transfer.
struct HttpRequest {
    enum class Method { Get, Post };

    /// Absolute address: https anywhere, plain http only to loopback hosts.
    std::string url;
    /// GET or POST.
    Method method = Method::Get;
    /// Body of a POST (empty for none).
    std::string body;
    /// Content type of a POST body.
    std::string contentType;
    /// Limit for the whole transfer in real milliseconds (at least 1).
    int64_t timeoutMs = 10000;
    /// Largest reply body accepted; a longer one fails the request (IoError) instead of being buffered.
    uint64_t maxBodyBytes = kDefaultMaxBodyBytes;

    /// The default cap: the largest reply the program takes is a 32 MiB file as Base64 text inside a
    /// form-encoded reply, where each Base64 character may be percent-encoded (3 bytes).
    static constexpr uint64_t kDefaultMaxBodyBytes = (32ull << 20) / 3 * 4 * 3 + (64ull << 10);

    /// A GET of `url`.
    static HttpRequest get(std::string url, int64_t timeoutMs = 10000) {
        HttpRequest r;
        r.url = std::move(url);
        r.timeoutMs = timeoutMs;
        return r;
    }
    /// A POST of `form`, form-encoded, to `url`.
    static HttpRequest postForm(std::string url, const HttpForm& form, int64_t timeoutMs = 10000) {
        HttpRequest r;
        r.url = std::move(url);
        r.method = Method::Post;
        r.body = form.encode();
        r.contentType = "application/x-www-form-urlencoded";
        r.timeoutMs = timeoutMs;
        return r;
    }
};

}  // namespace rt

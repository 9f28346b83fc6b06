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

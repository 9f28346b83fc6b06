#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

/// Base64 with the standard alphabet and padding of RFC 4648.
class Base64 {
public:
    /// Outcome of `decode`.
    struct Decoded {
        std::vector<uint8_t> bytes;  // empty on failure
        bool ok = false;
        std::string error;  // what was wrong and where
    };

    /// The padded encoding of `bytes`.
    static std::string encode(std::span<const uint8_t> bytes);
    /// Decodes canonical padded text: a multiple of 4 characters of the alphabet, "=" only as the final
    /// padding, unused bits zero. White space and any other character are errors.
    static Decoded decode(std::string_view text);
};

}  // namespace rt

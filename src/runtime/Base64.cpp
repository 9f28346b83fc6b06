/*
 * Converts bytes to padded Base64 text and back, three bytes to four characters. Both directions
 * pack a group into the low 24 bits of an integer, first byte highest, and share one alphabet,
 * which decoding reads through an inverse table built at compile time. Decoding stops at the first
 * fault.
 */
#include "runtime/Base64.h"

#include <array>

namespace rt {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> decodeTable() {
    std::array<int8_t, 256> t{};
    // -1 marks characters outside the alphabet, "=" among them.
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return t;
}

constexpr auto kDecode = decodeTable();

// Starts from a fresh result, so bytes decoded before the fault are dropped.
Base64::Decoded failure(std::string what, size_t at) {
    Base64::Decoded d;
    d.error = std::move(what) + " at character " + std::to_string(at);
    return d;
}

}  // namespace

std::string Base64::encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero: a lone 0xFF gives 0xFF0000, hence indices 63 and 48,
        // and "/w==".
        const uint32_t v = uint32_t{bytes[i]} << 16 | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

Base64::Decoded Base64::decode(std::string_view text) {
    // Empty text passes, skips the loop and succeeds with no bytes.
    if (text.size() % 4 != 0) return failure("length not a multiple of 4", text.size());
    Decoded d;
    d.bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        // Only the last group may be padded; any other "=" reaches the table and is refused.
        if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            const size_t at = i + k;
            if (k >= 4 - static_cast<size_t>(pad)) continue;  // padding, checked above
            const int8_t s = kDecode[static_cast<unsigned char>(text[at])];
            if (s < 0) return failure(text[at] == '=' ? "misplaced padding" : "character outside the alphabet", at);
            v |= static_cast<uint32_t>(s) << (18 - 6 * k);
        }
        // Leftover bits must be zero so that each byte sequence has one spelling: "/x==" gives
        // 0xFF1000, whose low 16 bits are not zero.
        if ((pad == 1 && (v & 0xFF)) || (pad == 2 && (v & 0xFFFF))) return failure("non-zero padding bits", i);
        d.bytes.push_back(static_cast<uint8_t>(v >> 16));
        if (pad < 2) d.bytes.push_back(static_cast<uint8_t>(v >> 8));
        if (pad < 1) d.bytes.push_back(static_cast<uint8_t>(v));
    }
    d.ok = true;
    return d;
}

}  // namespace rt

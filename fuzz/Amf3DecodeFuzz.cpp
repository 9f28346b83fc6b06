// libFuzzer target: AMF3 decoding of arbitrary bytes. Whatever decodes must encode, decode again to an
// equal value, and encode again to the same bytes (the encoding is canonical).
#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/Amf3.h"
#include "runtime/Value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto first = rt::Amf3::decode(std::span(data, size));
    if (first.consumed > size) __builtin_trap();
    if (!first.ok()) {
        if (!first.value.isUndefined() || first.message.empty()) __builtin_trap();
        return 0;
    }
    const rt::Value copy = first.value;
    if (!(copy == first.value)) __builtin_trap();

    const auto encoded = rt::Amf3::encode(first.value);
    if (!encoded.ok()) __builtin_trap();
    // The re-encoding may be longer than the input (references become copies): no size budget here.
    const auto second = rt::Amf3::decode(encoded.bytes, UINT64_MAX);
    if (!second.ok() || second.consumed != encoded.bytes.size() || !(second.value == first.value)) __builtin_trap();
    if (rt::Amf3::encode(second.value).bytes != encoded.bytes) __builtin_trap();
    return 0;
}

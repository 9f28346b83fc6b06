#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace rt {

/// AMF3 (Action Message Format 3) encoding and decoding of one Value.
///
/// Decoding accepts: undefined, null, false, true, integer (29-bit, sign-extended), double, string,
/// XML and XML document (decoded as text), date, array (dense and associative parts), object (anonymous
/// or typed, sealed and dynamic members; the class name is dropped), byte array, and references to the
/// string, traits and object tables. A reference to an object decodes as a copy of it (Values share
/// nothing); a reference to an object still being decoded (a cycle) is refused. Externalizable objects,
/// vectors and dictionaries are refused. Decoding never reads outside the input: nesting is limited to
/// `kMaxDepth`, lengths to what the input can hold, and the decoded size to a multiple of the input size.
///
/// Encoding writes strings and anonymous-object traits by reference on repeat, as a standard encoder
/// does; objects are never repeated within one Value tree, so no object references are written. Whole
/// numbers in the 29-bit range are written as integers (int or real alike, except -0); other numbers as
/// doubles. Array elements after the first hole go to the associative part under their decimal index.
/// Not storable, hence skipped: holes after the last element (the length does not travel) and an array's
/// associative key "" (the format ends the associative part with it). An object's member "" is written
/// as a sealed member, so it survives.
class Amf3 {
public:
    /// Why decoding or encoding failed.
    enum class Error : uint8_t {
        None,
        Truncated,    // the input ended before one value was complete
        Malformed,    // unknown marker, bad reference
        Unsupported,  // externalizable object, vector, dictionary, cyclic reference
        TooLarge,     // nesting deeper than kMaxDepth, or the decoded data too large for the input
    };

    /// Deepest nesting of values, the outermost value counting 1.
    static constexpr uint32_t kMaxDepth = 64;

    /// Outcome of `decode`.
    struct Decoded {
        Value value;                // undefined on failure
        Error error = Error::None;  // None on success
        std::string message;        // what failed and at which byte
        size_t consumed = 0;        // bytes read for the value (trailing bytes are not examined)
        bool ok() const { return error == Error::None; }
    };

    /// Outcome of `encode`.
    struct Encoded {
        std::vector<uint8_t> bytes;  // empty on failure
        Error error = Error::None;
        std::string message;
        bool ok() const { return error == Error::None; }
    };

    /// Decodes the first value of `input`. The decoded data may take at most `maxDecodedBytes` of memory
    /// (roughly); 0 allows 256 times the input size plus 4 MiB, which bounds what references can expand to.
    static Decoded decode(std::span<const uint8_t> input, uint64_t maxDecodedBytes = 0);
    /// Encodes `value`; fails only for nesting beyond kMaxDepth or lengths beyond the format's 2^28 - 1.
    static Encoded encode(const Value& value);

private:
    struct Reader;
    struct Writer;
};

}  // namespace rt

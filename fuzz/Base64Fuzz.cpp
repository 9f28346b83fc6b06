// libFuzzer target: Base64 of the save transfer. Any text decodes or is refused; what decodes encodes
// to a text that decodes to the same bytes, and any bytes survive an encoding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "runtime/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const rt::Base64::Decoded decoded = rt::Base64::decode(text);
    if (decoded.ok) {
        const rt::Base64::Decoded again = rt::Base64::decode(rt::Base64::encode(decoded.bytes));
        if (!again.ok || again.bytes != decoded.bytes) fuzzsupport::fail();
    }
    const std::vector<uint8_t> bytes(data, data + size);
    const std::string encoded = rt::Base64::encode(bytes);
    if (encoded.size() != (size + 2) / 3 * 4) fuzzsupport::fail();
    const rt::Base64::Decoded back = rt::Base64::decode(encoded);
    if (!back.ok || back.bytes != bytes) fuzzsupport::fail();
    return 0;
}

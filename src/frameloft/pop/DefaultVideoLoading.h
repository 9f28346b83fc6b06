#pragma once
#include <memory>
#include <string>

#include "frameloft/pop/BaseVideoLoading.h"

namespace city {

/// The library's ready-made overlay (art "DefaultVideoLoading": `bg`, `popBase` with frames "ja" and
/// "en", `cancelButton`) at (320, 560); any language other than "ja" shows the "en" art.
class DefaultVideoLoading final : public BaseVideoLoading {
public:
    static constexpr const char* VERSION = "1.1.0";
    static constexpr const char* ASSET = "DefaultVideoLoading";

    DefaultVideoLoading(const rt::ClipInit& init, const std::string& lang = "ja");
    /// A new overlay from the current art library.
    static std::shared_ptr<DefaultVideoLoading> create(const std::string& lang = "ja");
};

}  // namespace city

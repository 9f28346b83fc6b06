#pragma once
#include <memory>

#include "app/BaseLoading.h"

namespace city {

/// The game's loading overlay: the art "Loading" with its inner picture `_in`.
class Loading : public BaseLoading {
public:
    /// The asset name of the overlay's art.
    static constexpr const char* ASSET = "Loading";
    /// The overlay over its art, showing the loading picture.
    explicit Loading(const rt::ClipInit& init);
    /// A new overlay built from the current art library.
    static std::shared_ptr<Loading> create();
};

}  // namespace city

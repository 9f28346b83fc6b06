#pragma once
#include <memory>

#include "menus/ShareNotice_pop.h"

namespace rt {
class Bitmap;
}

namespace city {

/// The unlock notice over the clip "Get_pop": a new building kind (category, pattern) can now be
/// built. Shows its category, name and thumbnail, offers the share button and, outside the store's
/// review mode, the rectangle ad under the content. It changes no game state.
class Get_pop : public ShareNotice_pop {
public:
    /// The asset name of the notice's clip.
    static constexpr const char* ASSET = "Get_pop";

    /// Builds the notice from the current art library.
    static std::shared_ptr<Get_pop> create();
    /// A hidden notice over `init`: `_in` stopped, content touch-through, template built, thumbnail holder.
    explicit Get_pop(const rt::ClipInit& init);
    ~Get_pop() override;

    /// Opens the notice for the kind (category 1..3, pattern from 2) with "notice".
    void _start(int categoly, int pattern);

private:
    int categoly = 0;
    int pattern = 0;
    std::shared_ptr<rt::Bitmap> imgBmp;
};

}  // namespace city

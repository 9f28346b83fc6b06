#pragma once
#include <memory>

#include "menus/ShareNotice_pop.h"

namespace city {

/// The growth-record notice over the clip "NewRecord_pop": the city's reputation reached a new best
/// step, which takes `bairitsu` seconds off every rank-up wait. Share button and, outside the store's
/// review mode, the rectangle ad under the content. It changes no game state.
class NewRecord_pop : public ShareNotice_pop {
public:
    /// The asset name of the notice's clip.
    static constexpr const char* ASSET = "NewRecord_pop";

    /// Builds the notice from the current art library.
    static std::shared_ptr<NewRecord_pop> create();
    /// A hidden notice over `init`: touch-swallowing area, content touch-through, `_in` stopped, template.
    explicit NewRecord_pop(const rt::ClipInit& init);
    ~NewRecord_pop() override;

    /// Opens the notice for the seconds taken off at the previous and the new step, with "notice".
    void _start(double before, double bairitsu);

private:
    double before = 0;
    double bairitsu = 0;
};

}  // namespace city

/*
 * Hands the art's child `_in` to the base class before choosing the picture, because
 * `changeToLoading` does nothing without an inner picture.
 */
#include "app/Loading.h"

#include "runtime/ClipLibrary.h"

namespace city {

Loading::Loading(const rt::ClipInit& init) : BaseLoading(init) {
    setup(std::dynamic_pointer_cast<rt::MovieClip>(findChild("_in")));
    changeToLoading();
}

std::shared_ptr<Loading> Loading::create() {
    return rt::ClipLibrary::current()->make<Loading>(ASSET);
}

}  // namespace city

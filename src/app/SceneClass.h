#pragma once
#include <memory>
#include <string>

#include "runtime/DisplayObject.h"

namespace city {

/// A scene class as the scene controller registers and builds it: its printed name and a factory
/// that constructs a new scene without arguments. One instance per class; compared by identity.
struct SceneClass {
    /// The class's printed name, "[class TitleScene]".
    std::string name;
    /// Builds a new scene of the class.
    std::shared_ptr<rt::DisplayObject> (*create)();

    /// The descriptor of scene class `T` (which has a static `CLASS_NAME`).
    template <class T>
    static const SceneClass* of() {
        static const SceneClass c{std::string("[class ") + T::CLASS_NAME + "]",
                                  []() -> std::shared_ptr<rt::DisplayObject> { return std::make_shared<T>(); }};
        return &c;
    }
    /// The printed name of `c`, "null" for none.
    static std::string nameOf(const SceneClass* c) { return c ? c->name : "null"; }
};

}  // namespace city

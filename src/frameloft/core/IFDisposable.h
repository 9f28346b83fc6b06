#pragma once

namespace city {

/// An object that releases what it holds on request.
class IFDisposable {
public:
    virtual ~IFDisposable() = default;
    /// Releases listeners, players and references held by the object.
    virtual void dispose() = 0;
};

}  // namespace city

#pragma once
#include <memory>

namespace rt {

/// A weak handle that tells whether its owner is still alive.
using LifeToken = std::weak_ptr<const void>;

/// Owned by an object whose deferred callbacks must not run after it dies:
/// callbacks capture `token()` and check `alive(token)` before touching the owner.
class Lifetime {
public:
    Lifetime() : anchor_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    /// A token that expires when this Lifetime is destroyed or reset.
    LifeToken token() const { return anchor_; }
    /// Expires every token handed out so far.
    void reset() { anchor_ = std::make_shared<char>(0); }

private:
    std::shared_ptr<const void> anchor_;
};

/// True when the token was never bound (empty guard) or its owner still lives.
inline bool alive(const LifeToken& t) {
    const LifeToken empty;
    const bool unbound = !t.owner_before(empty) && !empty.owner_before(t);
    return unbound || !t.expired();
}

}  // namespace rt

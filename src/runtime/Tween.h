#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "runtime/Ease.h"
#include "runtime/Lifetime.h"

namespace rt {

/// A step of an animation over numeric properties: a property tween, a set, a wait, a callback, or a
/// sequence, parallel group or repeat of steps. Build a tree with the factories and `play()` its root;
/// the runtime's tween player (`tweens()`) advances it once per frame on the runtime clock, in seconds.
/// Start values of a property tween are read when the step begins, so steps chain naturally.
/// play/stop/complete act on the root of the tree the step belongs to.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Ptr = std::shared_ptr<Tween>;

    /// Read and write access to one number of some object.
    struct Property {
        std::function<double()> get;      ///< Current value.
        std::function<void(double)> set;  ///< Writes a value.
        /// Binds a getter and a setter of an object held weakly: a dead object reads 0 and ignores writes.
        template <class T, class G, class S>
        static Property of(const std::shared_ptr<T>& obj, G getter, S setter) {
            std::weak_ptr<T> w = obj;
            return {[w, getter] {
                        auto o = w.lock();
                        return o ? static_cast<double>(((*o).*getter)()) : 0.0;
                    },
                    [w, setter](double v) {
                        if (auto o = w.lock()) ((*o).*setter)(v);
                    }};
        }
    };
    /// A property and the value it goes to.
    struct To {
        Property prop;  ///< What changes.
        double value;   ///< End value.
    };

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    /// Moves each property from its value when the step begins to its end value over `seconds`.
    static Ptr to(double seconds, std::vector<To> values, Ease::Fn ease = Ease::linear);
    /// Sets each property at once (a zero-duration step).
    static Ptr set(std::vector<To> values);
    /// Does nothing for `seconds`.
    static Ptr wait(double seconds);
    /// Calls `fn` once when reached.
    static Ptr call(std::function<void()> fn);
    /// Runs the steps one after another; time left over by one step flows into the next.
    static Ptr sequence(std::vector<Ptr> steps);
    /// Runs the steps together; ends when the longest ends.
    static Ptr parallel(std::vector<Ptr> steps);
    /// Runs `body` `count` times; `count` <= 0 repeats without end.
    static Ptr repeat(Ptr body, int count = 0);
    /// Runs `body` after a start delay of `seconds`.
    static Ptr delayed(double seconds, Ptr body);

    /// Starts the tree from its beginning on the tween player (restarting it when it plays already).
    /// Steps due at time 0 (leading sets and callbacks) run at once. Returns the root.
    Ptr play();
    /// Stops the tree where it is; values keep what they show.
    void stop();
    /// Jumps the tree to its end: remaining steps take their end values and remaining callbacks run
    /// (an endless repeat ends after its current round). Stops it.
    void complete();
    /// True while the tree's root is on the tween player.
    bool isPlaying() const;
    /// Ties the tree to an owner: once `token` expires the player drops it without touching anything.
    Ptr guard(LifeToken token);
    /// Length in seconds; infinity for an endless repeat.
    virtual double duration() const = 0;

    /// Called once when the tree plays to its end (not on stop; also after complete()).
    std::function<void()> onComplete;

    // Step protocol, used by composite steps and the player.
    /// Advances by `dt` seconds; answers the unused time (>= 0) when the step ended, else -1.
    virtual double advance(double dt) = 0;
    /// Puts the step back to its beginning.
    virtual void rewind() = 0;
    /// Runs the rest of the step at once (see complete()).
    virtual void finish() = 0;

    /// One frame of the player: advances the root by `dt`; answers false once it has ended or stopped.
    bool step(double dt);
    /// True when the root's owner has died.
    bool orphaned() const;

protected:
    Tween() = default;
    /// Makes `child` part of this step's tree.
    void adopt(Tween& child) { child.parent_ = this; }
    /// True when the tree was stopped or restarted during the current advance (composites stop looping).
    bool halted() const;
    /// The root of the tree.
    Tween& root();
    const Tween& root() const;

private:
    enum class Pending { None, Stop, Restart, Complete };
    void end(bool completed);

    Tween* parent_ = nullptr;
    // Root state.
    bool playing_ = false;
    bool advancing_ = false;
    Pending pending_ = Pending::None;
    LifeToken guard_;
};

}  // namespace rt

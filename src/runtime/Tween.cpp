/*
 * Implements a tree of animation steps. Advancing a step by a frame's time answers either the time
 * it left unused, which a sequence or repeat passes on, or -1 while it still runs. The leaf steps
 * keep their own state, and the composites own their children and drive them through the same
 * advance, rewind and finish calls. Play state lives in the root: a stop, restart or completion
 * asked for inside a callback is noted there as pending, the composites see it and unwind, and
 * step() then acts on it.
 */
#include "runtime/Tween.h"

#include <algorithm>
#include <limits>

#include "runtime/Tweens.h"

namespace rt {

namespace {

// Tolerance for comparing accumulated frame times with durations.
constexpr double kEps = 1e-9;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Moves properties from their start values (read when the step begins) to end values.
class PropertyStep : public Tween {
public:
    PropertyStep(double seconds, std::vector<To> values, Ease::Fn ease)
        : seconds_(std::max(0.0, seconds)), values_(std::move(values)), ease_(ease ? ease : Ease::linear) {}
    double duration() const override { return seconds_; }
    double advance(double dt) override {
        begin();
        elapsed_ += dt;
        // A step of 0 seconds ends here on its first advance, so the division below never sees a
        // zero duration. The tolerance absorbs rounding: ten frames of 0.1 sum to slightly less
        // than 1.0 yet end a step of 1 second.
        if (elapsed_ >= seconds_ - kEps) {
            apply(1.0, true);
            // Within the tolerance the difference can be slightly negative, and a negative answer
            // would read as still running.
            return std::max(0.0, elapsed_ - seconds_);
        }
        apply(ease_(elapsed_ / seconds_), false);
        return -1;
    }
    void rewind() override {
        started_ = false;
        elapsed_ = 0;
    }
    void finish() override {
        begin();
        elapsed_ = seconds_;
        apply(1.0, true);
    }

private:
    void begin() {
        if (started_) return;
        started_ = true;
        starts_.resize(values_.size());
        // A property without a getter starts from 0. The starts are read again after a rewind, so
        // a repeated tween begins its next round from wherever the property stands by then.
        for (size_t i = 0; i < values_.size(); ++i) starts_[i] = values_[i].prop.get ? values_[i].prop.get() : 0.0;
    }
    void apply(double k, bool atEnd) {
        for (size_t i = 0; i < values_.size(); ++i) {
            if (!values_[i].prop.set) continue;
            const double end = values_[i].value;
            // The end value is written as given, since start + (end - start) * 1 can be off by
            // rounding.
            values_[i].prop.set(atEnd ? end : starts_[i] + (end - starts_[i]) * k);
        }
    }

    double seconds_;
    std::vector<To> values_;
    Ease::Fn ease_;
    std::vector<double> starts_;
    double elapsed_ = 0;
    bool started_ = false;
};

class WaitStep : public Tween {
public:
    explicit WaitStep(double seconds) : seconds_(std::max(0.0, seconds)) {}
    double duration() const override { return seconds_; }
    double advance(double dt) override {
        elapsed_ += dt;
        return elapsed_ >= seconds_ - kEps ? std::max(0.0, elapsed_ - seconds_) : -1;
    }
    void rewind() override { elapsed_ = 0; }
    void finish() override { elapsed_ = seconds_; }

private:
    double seconds_;
    double elapsed_ = 0;
};

class CallStep : public Tween {
public:
    explicit CallStep(std::function<void()> fn) : fn_(std::move(fn)) {}
    double duration() const override { return 0; }
    double advance(double dt) override {
        finish();
        return dt;
    }
    void rewind() override { done_ = false; }
    // done_ is set before the call: if fn_ completes the tree, the finish() that follows reaches
    // this step again and must not run fn_ twice. rewind() arms it for another round.
    void finish() override {
        if (done_) return;
        done_ = true;
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
    bool done_ = false;
};

class SequenceStep : public Tween {
public:
    explicit SequenceStep(std::vector<Ptr> steps) : steps_(std::move(steps)) {
        steps_.erase(std::remove(steps_.begin(), steps_.end(), nullptr), steps_.end());
        for (auto& s : steps_) adopt(*s);
    }
    double duration() const override {
        double d = 0;
        for (const auto& s : steps_) d += s->duration();
        return d;
    }
    double advance(double dt) override {
        while (index_ < steps_.size()) {
            // With a wait of 0.3 and then a tween of 0.5, an advance of 0.4 leaves 0.1 for the
            // tween, which is then a fifth of the way through.
            const double left = steps_[index_]->advance(dt);
            // index_ stays on the current step when a callback halted the tree, so a pending
            // complete() finishes the rest of this step too.
            if (halted() || left < 0) return -1;
            dt = left;
            ++index_;
        }
        return dt;
    }
    void rewind() override {
        index_ = 0;
        for (auto& s : steps_) s->rewind();
    }
    void finish() override {
        for (; index_ < steps_.size(); ++index_) steps_[index_]->finish();
    }

private:
    std::vector<Ptr> steps_;
    size_t index_ = 0;  // the step running now; steps before it have ended
};

class ParallelStep : public Tween {
public:
    explicit ParallelStep(std::vector<Ptr> steps) : steps_(std::move(steps)) {
        steps_.erase(std::remove(steps_.begin(), steps_.end(), nullptr), steps_.end());
        for (auto& s : steps_) adopt(*s);
        done_.assign(steps_.size(), false);
    }
    double duration() const override {
        double d = 0;
        for (const auto& s : steps_) d = std::max(d, s->duration());
        return d;
    }
    double advance(double dt) override {
        bool all = true;
        double left = dt;  // the least time left over by a step ending in this advance
        for (size_t i = 0; i < steps_.size(); ++i) {
            if (done_[i]) continue;
            const double r = steps_[i]->advance(dt);
            if (halted()) return -1;
            if (r < 0) {
                all = false;
            } else {
                done_[i] = true;
                // Steps of 0.2 and 0.4 advanced by 0.5 leave 0.3 and 0.1; the group ended with the
                // longer one, so 0.1 is left.
                left = std::min(left, r);
            }
        }
        return all ? left : -1;
    }
    void rewind() override {
        done_.assign(steps_.size(), false);
        for (auto& s : steps_) s->rewind();
    }
    void finish() override {
        for (size_t i = 0; i < steps_.size(); ++i)
            if (!done_[i]) {
                done_[i] = true;
                steps_[i]->finish();
            }
    }

private:
    std::vector<Ptr> steps_;
    std::vector<bool> done_;
};

class RepeatStep : public Tween {
public:
    RepeatStep(Ptr body, int count) : body_(std::move(body)), count_(count) {
        if (!body_) body_ = Tween::wait(0);
        adopt(*body_);
    }
    double duration() const override { return count_ <= 0 ? kInf : body_->duration() * count_; }
    double advance(double dt) override {
        for (;;) {
            // Three rounds of a 1 second body advanced by 3.5 leave 2.5, 1.5 and then 0.5, which
            // is the answer.
            const double left = body_->advance(dt);
            if (halted() || left < 0) return -1;
            ++rounds_;
            if (count_ > 0 && rounds_ >= count_) return left;
            body_->rewind();
            // An endless repeat of an instant body runs one round per frame instead of spinning.
            if (count_ <= 0 && body_->duration() <= 0) return -1;
            dt = left;
        }
    }
    void rewind() override {
        rounds_ = 0;
        body_->rewind();
    }
    void finish() override {
        body_->finish();
        ++rounds_;
        while (count_ > 0 && rounds_ < count_) {
            body_->rewind();
            body_->finish();
            ++rounds_;
        }
    }

private:
    Ptr body_;
    int count_;
    int rounds_ = 0;
};

}  // namespace

Tween::Ptr Tween::to(double seconds, std::vector<To> values, Ease::Fn ease) {
    return std::make_shared<PropertyStep>(seconds, std::move(values), ease);
}
Tween::Ptr Tween::set(std::vector<To> values) {
    return std::make_shared<PropertyStep>(0, std::move(values), nullptr);
}
Tween::Ptr Tween::wait(double seconds) {
    return std::make_shared<WaitStep>(seconds);
}
Tween::Ptr Tween::call(std::function<void()> fn) {
    return std::make_shared<CallStep>(std::move(fn));
}
Tween::Ptr Tween::sequence(std::vector<Ptr> steps) {
    return std::make_shared<SequenceStep>(std::move(steps));
}
Tween::Ptr Tween::parallel(std::vector<Ptr> steps) {
    return std::make_shared<ParallelStep>(std::move(steps));
}
Tween::Ptr Tween::repeat(Ptr body, int count) {
    return std::make_shared<RepeatStep>(std::move(body), count);
}
Tween::Ptr Tween::delayed(double seconds, Ptr body) {
    return sequence({wait(seconds), std::move(body)});
}

Tween& Tween::root() {
    Tween* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}
const Tween& Tween::root() const {
    const Tween* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Tween::halted() const {
    return root().pending_ != Pending::None;
}
bool Tween::isPlaying() const {
    return root().playing_;
}
bool Tween::orphaned() const {
    return !alive(root().guard_);
}

Tween::Ptr Tween::guard(LifeToken token) {
    Tween& r = root();
    r.guard_ = std::move(token);
    return r.shared_from_this();
}

Tween::Ptr Tween::play() {
    Tween& r = root();
    Ptr self = r.shared_from_this();
    if (r.advancing_) {  // restarted from one of its own callbacks: restart once the advance unwinds
        r.pending_ = Pending::Restart;
        return self;
    }
    // Taken off and added again so the player counts from now; add() would ignore a root it still
    // holds. self keeps the tree alive in between.
    tweens().remove(&r);
    r.pending_ = Pending::None;
    r.rewind();
    r.playing_ = true;
    // Added before step(0), since a tree whose steps are all due at time 0 ends there and takes
    // itself off the player.
    tweens().add(self);
    r.step(0);
    return self;
}

void Tween::stop() {
    Tween& r = root();
    if (!r.playing_) return;
    // During an advance the tree leaves the player at once, and the pending mark makes the
    // composites unwind and step() return without calling onComplete.
    if (r.advancing_) r.pending_ = Pending::Stop;
    end(false);
}

void Tween::complete() {
    Tween& r = root();
    if (!r.playing_) return;
    if (r.advancing_) {
        r.pending_ = Pending::Complete;
        return;
    }
    Ptr keep = r.shared_from_this();  // callbacks may drop the last outside reference
    // Marks the tree as busy, so a callback that calls play() or complete() leaves a request in
    // pending_ instead of starting a nested run.
    r.advancing_ = true;
    r.finish();
    r.advancing_ = false;
    r.pending_ = Pending::None;
    r.end(true);
}

bool Tween::step(double dt) {
    // end() takes the root off the player, which may drop the last reference while this method
    // still runs.
    Ptr keep = shared_from_this();
    advancing_ = true;
    const double left = advance(dt);
    advancing_ = false;
    // The request is taken and cleared before acting on it, or the step(0) of a restart would see
    // halted() at once.
    const Pending p = pending_;
    pending_ = Pending::None;
    switch (p) {
        case Pending::Stop:
            return false;
        case Pending::Restart:
            rewind();
            return step(0);
        case Pending::Complete:
            advancing_ = true;
            finish();
            advancing_ = false;
            pending_ = Pending::None;
            end(true);
            return false;
        case Pending::None:
            break;
    }
    if (left < 0) return true;
    end(true);
    return false;
}

void Tween::end(bool completed) {
    Tween& r = root();
    // When a callback stopped the tree while finish() ran, playing_ is already false and
    // onComplete stays silent.
    if (!r.playing_ && completed) return;
    r.playing_ = false;
    tweens().remove(&r);
    if (completed && r.onComplete) {
        auto fn = r.onComplete;  // the callback may replace onComplete or replay the tween
        fn();
    }
}

}  // namespace rt

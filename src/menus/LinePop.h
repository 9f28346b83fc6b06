#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "runtime/Lifetime.h"
#include "runtime/MovieClip.h"

namespace city {

class Main;

/// The friend-add prompt: a small clip of its own (not a pop-up of the flag protocol) that the game
/// scene opens on the phone menu's request. Its buttons take releases directly, without the click
/// manager, and only once the opening animation has reached its last frame.
class LinePop : public rt::MovieClip {
public:
    /// The asset name of the prompt's clip.
    static constexpr const char* ASSET = "LinePop";

    /// Builds the prompt from the current art library; empty sound names play nothing.
    static std::shared_ptr<LinePop> create(const std::string& openSound = "", const std::string& closeSound = "");
    /// A hidden prompt over `init` with its open and close sounds.
    LinePop(const rt::ClipInit& init, std::string openSound = "", std::string closeSound = "");
    ~LinePop() override;

    /// Opens the prompt (ignored while open): sound, shown at (0, 0), plays from frame 2, handlers attached.
    void popOpen();
    /// Closes the prompt (ignored while closed): hidden, parked at x 3000, handlers detached.
    void popClose();
    /// Detaches the handlers and drops the application reference.
    void popRemove();
    /// True while open.
    bool isStat() const { return stat > 0; }

    /// Release handlers of the two buttons.
    void _addBtn();
    void _backBtn();

private:
    bool ready() const;
    void detach();

    std::string openSound_;
    std::string closeSound_;
    int stat = 0;
    Main* main = nullptr;
    std::shared_ptr<rt::MovieClip> dialogMC;
    std::vector<std::pair<std::weak_ptr<rt::MovieClip>, rt::EventDispatcher::ListenerId>> subs_;
    rt::Lifetime life_;
};

}  // namespace city

#pragma once
#include <memory>
#include <string>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace rt {
class Bitmap;
}

namespace city {

class TextReplace;

/// The city level-up ceremony over the clip "Lvup_pop": the opening clip `startMC` shows the
/// population reached with applause; a tap reveals the new city in `afterMC` (old and new names,
/// title art, mayor's house, money per tap, share button); one or two more taps close it. On
/// closing from level 3 up it requests the interstitial "Lvup".
class Lvup_pop : public Base_pop {
public:
    /// The asset name of the ceremony's clip.
    static constexpr const char* ASSET = "Lvup_pop";

    /// Builds the ceremony from the current art library.
    static std::shared_ptr<Lvup_pop> create();
    /// A hidden ceremony over `init`: touch-swallowing area, templates, clips stopped, light hidden.
    explicit Lvup_pop(const rt::ClipInit& init);
    ~Lvup_pop() override;

    /// Opens the ceremony for the new city level: music stopped, jingle and applause.
    void _start(int cityLv);
    /// Closes at once: stage 0, `endFlg` 1, registrations dropped, parked.
    void _stop();
    /// Per-frame step through the ceremony's stages.
    void play_loop() override;
    /// Stops the ceremony, drops the registrations, base teardown.
    void _remove() override;

    /// Tap on the opening clip (taken in stage 2 only).
    void _startTap();
    /// Tap on the new city's tap area (taken in stages 4 and 6 only).
    void _afterTap();
    /// Share button: shares the new city name with the share picture.
    void _twBtn();

    /// 1 when the new city has been revealed; the owner redraws the field and clears it.
    int reloadFlg = 0;
    /// 1 once closed; the owner clears it.
    int endFlg = 0;

    /// The ceremony stage, 0 (closed) to 8.
    int stage() const { return statusFlg; }
    /// The opening and the new-city clips.
    const std::shared_ptr<rt::MovieClip>& startClip() const { return startMC; }
    const std::shared_ptr<rt::MovieClip>& afterClip() const { return afterMC; }
    /// The share text of the current opening.
    std::string shareText() const;

private:
    void addEvents();
    void removeEvents();

    std::shared_ptr<rt::MovieClip> startMC;
    std::shared_ptr<rt::MovieClip> afterMC;
    int viewLv = 0;
    int statusFlg = 0;
    int tapstartFlg = 0;
    int tapafterFlg = 0;
    std::string NEXT_CITY_NAME;
    std::unique_ptr<TextReplace> jokenRp;
    std::unique_ptr<TextReplace> cityNameRp;
    std::shared_ptr<rt::Bitmap> sichoBmp;
    rt::Lifetime life_;
};

}  // namespace city

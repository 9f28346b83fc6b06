#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppFixture.h"
#include "app/MyClickManager.h"
#include "app/TitleScene.h"
#include "rules/Savedata.h"
#include "runtime/TextField.h"
#include "sound/MySoundManager.h"
#include "sound/SoundMaster.h"

namespace popstest {

/// The application on the headless stage with its game state, and a pop-up owner: `step` runs one
/// frame, the economy tick and the pop-up's frame step, as the game scene does.
class PopupTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        start();
        ASSERT_GT(runUntilStarted<city::TitleScene>(), 0);
        ASSERT_TRUE(app->savedata);
        sd = app->savedata.get();
    }
    /// Adds `pop` on top of the application's display list.
    template <class T>
    std::shared_ptr<T> own(std::shared_ptr<T> pop) {
        app->addChild(pop);
        return pop;
    }
    /// `n` frames, each followed by the economy tick and `pop`'s step.
    template <class T>
    void step(T& pop, int n = 1) {
        for (int i = 0; i < n; ++i) {
            frame();
            sd->play_loop();
            pop.play_loop();
        }
    }
    /// A tap on the centre of `obj`'s bounds, and the deferral after it.
    void tapOn(const rt::DisplayObject& obj) {
        const rt::Rectangle r = obj.getBounds(stage_.get());
        tap(r.x + r.width / 2, r.y + r.height / 2);
    }
    /// Forgets the effects started so far.
    void clearSounds() { app->soundMaster->sm->stopSEAll(); }
    /// True when the effect was started since the last `clearSounds`.
    bool played(const std::string& se) const { return app->soundMaster->sm->inCache(se); }
    /// The plain text of a field.
    static std::string text(const rt::MovieClip& root, const std::string& path) { return root.textField(path)->text(); }

    city::Savedata* sd = nullptr;
};

}  // namespace popstest

#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ads/AdsFixture.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/Rectangle.h"
#include "runtime/Sprite.h"

namespace menutest {

/// The application with the scripted ad extension, started up to its title scene (game state and
/// master tables loaded), and a holder on the stage in which the tests place the bars and notices.
class NoticeTest : public testsupport::AdsTest {
protected:
    NoticeTest() {
        start();
        EXPECT_GT(runUntilStarted<city::TitleScene>(), 0);
        holder = stage_->add(std::make_shared<rt::Sprite>());
    }
    ~NoticeTest() override { stage_->removeChild(holder.get()); }

    city::Savedata& sd() { return *app->savedata; }
    city::Pro& pro() { return *app->pro; }
    /// Puts `obj` into the holder and answers it.
    template <class T>
    std::shared_ptr<T> place(std::shared_ptr<T> obj) {
        holder->addChild(obj);
        return obj;
    }
    /// Runs frames, stepping `step` after each as the owner does, until `done` holds (at most
    /// `limit`); answers the frames it took, or -1.
    int stepUntil(const std::function<void()>& step, const std::function<bool()>& done, int limit = 300) {
        for (int i = 1; i <= limit; ++i) {
            frame();
            step();
            if (done()) return i;
        }
        return -1;
    }
    /// A real tap on the centre of a display object.
    void tapOn(const rt::DisplayObject& obj) {
        const rt::Rectangle r = obj.getBounds(stage_.get());
        tap(r.x + r.width / 2, r.y + r.height / 2);
    }

    std::shared_ptr<rt::Sprite> holder;
};

}  // namespace menutest

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/Lifetime.h"
#include "runtime/Sprite.h"
#include "storage/SqlErrorScreen.h"

namespace rt {
class DisplayObjectContainer;
class Shape;
class TextField;
}  // namespace rt

namespace city {

/// The SQL store's error screen, built in code: a pale yellow background over the visible area, the
/// message at font size 24 in a block 540 wide at (50, 50), and a light-blue button below it. Once
/// shown it is raised to the top of the root in every frame in which the application is not paused.
class OneSQLErrorScreen : public rt::Sprite, public SqlErrorScreen {
public:
    /// A hidden screen for the root `root` (not owned).
    explicit OneSQLErrorScreen(rt::DisplayObjectContainer* root);

    void show(const std::string& htmlMessage, const std::string& buttonText, std::function<void()> action) override;
    /// The message field (tests read it).
    const rt::TextField& message() const { return *message_; }
    /// The button (hidden without a button text).
    const rt::Sprite& button() const { return *button_; }

private:
    void onFrame();

    rt::DisplayObjectContainer* root_;
    std::shared_ptr<rt::Shape> background_;
    std::shared_ptr<rt::TextField> message_;
    std::shared_ptr<rt::Sprite> button_;
    std::shared_ptr<rt::Shape> buttonBg_;
    std::shared_ptr<rt::TextField> buttonLabel_;
    std::function<void()> errLastFunc_;
    uint64_t frameId_ = 0;
    rt::Lifetime life_;
};

}  // namespace city

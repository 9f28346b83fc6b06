#pragma once
#include <memory>
#include <string>

#include "menus/Base_pop.h"
#include "runtime/Lifetime.h"

namespace city {

class TextWrite;

/// The advisor: six topic buttons and a typewriter line that answers the chosen topic. Its owner
/// stops it after `willCloseFlg`. Nothing in the game opens it.
class Advice_pop : public Base_pop {
public:
    /// The asset name of the dialog's clip.
    static constexpr const char* ASSET = "Advice_pop";
    /// The topics, in the order of the buttons.
    enum Topic { NONE = 0, CITY, ZEISHU, RANKUP, JINKOU, HYOUBAN, ADVICE };
    /// The greeting written at every opening.
    static constexpr const char* GREETING = "市長、わからない事がありましたら\n何でもご相談ください";

    /// Builds the dialog from the current art library.
    static std::shared_ptr<Advice_pop> create();
    /// A hidden dialog over `init` with its touch-swallowing area and the writer on `output_txt`.
    explicit Advice_pop(const rt::ClipInit& init);
    ~Advice_pop() override;

    /// Opens: registers the buttons and writes the greeting.
    void _start();
    /// Closes at once: `endFlg` 1, buttons unregistered, parked.
    void _stop();
    /// Per-frame step: the writer, a pending topic, a close request.
    void play_loop() override;
    /// Stops, unregisters, base teardown.
    void _remove() override;
    /// Tap handlers: a topic button, and `_in` of `back_btn`.
    void _topicBtn(Topic t);
    void _backBtn();

    /// The line of a topic (empty for the topics without one); registers its coloured words with the writer.
    std::string topicLine(Topic t) const;

    /// 1 when a close was requested; the owner calls `_stop`.
    int willCloseFlg = 0;
    /// 1 once closed.
    int endFlg = 0;

private:
    void removeEvents();
    void writeTopic(Topic t);

    std::unique_ptr<TextWrite> writer;
    Topic topic = NONE;
    int closeFlg = 0;
    rt::Lifetime life_;
};

}  // namespace city

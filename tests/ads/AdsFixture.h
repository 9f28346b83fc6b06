#pragma once
#include <memory>
#include <string>

#include "ads/AppLovinMax.h"
#include "ads/FakeMaxExtension.h"
#include "app/AppFixture.h"

namespace testsupport {

/// The application with a scripted mediation extension: the unit-id request answers `unitReply` at
/// once (the four Android/desktop ids "IS", "RV", "BN", "MR" by default). `start()` runs the
/// start-up and the second until the simulated advertising identifier arrives, whose opt-in
/// completion starts the SDK.
class AdsTest : public AppTest {
protected:
    AdsTest() {
        city::AppLovinMax::setExtensionFactory([this] { return std::make_unique<FakeMaxExtension>(ext); });
        city::AppLovinMax::setUnitIdSender([this](city::AppLovinMax& a) {
            ++unitRequests;
            if (answerUnits) a.onUnitIdReply(unitReply);
        });
    }
    ~AdsTest() override {
        stop();
        city::AppLovinMax::setExtensionFactory({});
        city::AppLovinMax::setUnitIdSender({});
    }
    void start(const rt::DeviceProfile& profile = rt::DeviceProfile::desktop()) {
        AppTest::start(profile);
        advance(1000);
    }
    city::AdManager& ads() { return *app->adManager; }
    city::AppLovinMax& max() { return app->adManager->maxAd(); }
    /// Loads a video of the kind and reports it loaded.
    void loadInter() {
        ext.interReady = true;
        ext.send("didLoad", "IS");
    }
    void loadReward() {
        ext.rewardReady = true;
        ext.send("didLoad", "RV");
    }

    FakeMaxExtension::State ext;
    std::string unitReply = "max_in_and=IS&max_re_and=RV&max_ban_and=BN&max_rec_and=MR";
    bool answerUnits = true;
    int unitRequests = 0;
};

}  // namespace testsupport

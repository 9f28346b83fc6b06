/*
 * Replaces the mediation SDK in tests, so that no ad network is needed. Calls are written as text
 * into a State owned by the test, and the notice callback taken by setup() is kept there too.
 * setup() must therefore run before initializeSdk(), or the start notice has no receiver. Loads
 * and shows announce nothing themselves: the test raises the readiness flags and sends the notices
 * that should follow.
 */
#pragma once
#include <string>
#include <vector>

#include "ads/AppLovinMax.h"

namespace testsupport {

/// A scripted mediation extension: records every call, answers readiness from its flags and lets
/// the test send notices. The SDK start notice arrives inside `initializeSdk`, as on the desktop.
class FakeMaxExtension : public city::AppLovinMax::Extension {
public:
    // The extension keeps only a reference to this, so it must outlive the extension; the test can
    // still read the calls after the extension is gone.
    struct State {
        std::vector<std::string> calls;
        bool interReady = false, rewardReady = false;
        std::function<void(const city::AppLovinMax::Notice&)> notify;
        // Counts the calls that begin with `prefix`: "createBanner" counts the calls for every
        // unit, "createBanner bn-1" narrows it to one, though it would also match "bn-10". An
        // empty prefix counts everything.
        int count(const std::string& prefix) const {
            int n = 0;
            for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
            return n;
        }
        /// Sends `type` for `unit`.
        void send(const std::string& type, const std::string& unit = "", const std::string& network = "net") {
            city::AppLovinMax::Notice n;
            n.type = type;
            n.adUnitID = unit;
            n.adNetworkName = network;
            // Before setup() and after dispose() there is no callback and the notice is dropped;
            // calling an empty std::function would throw.
            if (notify) notify(n);
        }
    };
    explicit FakeMaxExtension(State& s) : s_(s) {}
    std::string setup(std::function<void(const city::AppLovinMax::Notice&)> onNotice) override {
        s_.notify = std::move(onNotice);
        return log("setup");
    }
    // Only the address is written to the log, so the flag and the last argument cannot be checked
    // through `calls`.
    void setConsentFlowSettings(bool, const std::string& url, const std::string&) override {
        log("setConsentFlowSettings " + url);
    }
    void setCreativeDebuggerEnabled(bool e) override { log(std::string("creativeDebugger ") + (e ? "on" : "off")); }
    void initializeSdk(bool) override {
        log("initializeSdk");
        // Sent after the log entry, so whatever the receiver calls in answer stands behind
        // "initializeSdk" in `calls`.
        s_.send("didInitializeSdk");
    }
    void initInterstitialAd(const std::string& id) override { log("initInterstitialAd " + id); }
    bool isReadyInterstitialAd() override { return s_.interReady; }
    void loadInterstitialAd() override { log("loadInterstitialAd"); }
    void showInterstitialAd() override {
        log("showInterstitialAd");
        // Showing uses the ad up: it stays unready until the test raises the flag again.
        s_.interReady = false;
    }
    void initRewardedAd(const std::string& id) override { log("initRewardedAd " + id); }
    bool isReadyRewardedAd() override { return s_.rewardReady; }
    void loadRewardedAd() override { log("loadRewardedAd"); }
    void showRewardedAd() override {
        log("showRewardedAd");
        s_.rewardReady = false;
    }
    void createBanner(const std::string& id) override { log("createBanner " + id); }
    void showBanner(const std::string& id) override { log("showBanner " + id); }
    void hideBanner(const std::string& id) override { log("hideBanner " + id); }
    void destroyBanner(const std::string& id) override { log("destroyBanner " + id); }
    void createMRec(const std::string& id) override { log("createMRec " + id); }
    void updateMRecPosition(const std::string& id, double pct, int x, int y) override {
        // std::to_string writes a double with six decimals, so a share of 0.9 is logged as
        // "updateMRecPosition mr-1 0.900000 320 700".
        log("updateMRecPosition " + id + " " + std::to_string(pct) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    void showMRec(const std::string& id) override { log("showMRec " + id); }
    void hideMRec(const std::string& id) override { log("hideMRec " + id); }
    void destroyMRec(const std::string& id) override { log("destroyMRec " + id); }
    void showMediationDebugger() override { log("showMediationDebugger"); }
    bool isMuted() override { return false; }
    // Leaves no entry in `calls`, and isMuted() keeps answering false afterwards.
    void setMute(bool) override {}
    void dispose() override {
        log("dispose");
        s_.notify = nullptr;
    }

private:
    std::string log(const std::string& c) {
        s_.calls.push_back(c);
        return "";
    }
    State& s_;
};

}  // namespace testsupport

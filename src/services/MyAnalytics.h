#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/SystemBaseClass.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Lifetime.h"
#include "services/MyAnalyticsEvent.h"

namespace city {

class ApiHelper;

/// The analytics event queue: events are queued by name and sent to the app server one per request,
/// strictly in order, from a per-frame step on the application object; a failed send is retried every
/// 30 seconds until it succeeds. The queue is stored in the main store at every pause and loaded at
/// construction; unique events, and the first-time forms of stage events, are sent once per
/// installation. Off iOS and Android nothing is sent and every event counts as delivered.
class MyAnalytics : public SystemBaseClass {
public:
    /// Time-out and retry delay of one send, in seconds.
    static constexpr int TIMEOUT_SEC = 30;
    static constexpr int RETRY_DELAY_SEC = 30;

    /// Loads the stored lists and the queue and registers the per-frame step; starts active.
    explicit MyAnalytics(bool enableDebugLog = false);
    ~MyAnalytics() override;

    /// Queues a plain event ("_" becomes "-"; names with other characters than ASCII letters, digits
    /// and "-" are dropped with a warning).
    void sendEvent(const std::string& eventName);
    /// Queues a unique event, normalised and validated as `sendEvent`.
    void sendEventUnique(const std::string& eventName);
    /// Queues "Stage-First-<nnn>-Clear|Begin" and, with `sendTotalEvent`, "Stage-Total-<nnn>-...".
    void sendStageEvent(int stageNo, bool isClearEvent, bool sendTotalEvent);
    /// Pause: inactive, the send in flight is aborted and put back at the head, the queue stored and flushed.
    void onDeactivate() override;
    /// Removes the per-frame step and the HTTP client, then ends the service.
    void exit() override;

    /// Writes the validation result of six sample names as debug lines.
    void DEBUG_validateTest();
    /// The name in flight, or "".
    std::string DEBUG_getSendingEventName() const;
    /// The queue length.
    size_t DEBUG_getWaitingQueueCount() const { return waitingQueue.size(); }
    /// Names of the unique events already sent.
    const std::vector<std::string>& DEBUG_getSentUniqueEventList() const { return sentUniqueEventList; }
    /// Short names of the first-time stage events already sent.
    const std::vector<std::string>& DEBUG_getSentUniqueStageEventList() const { return sentUniqueStageEventList; }
    /// Empties the unique list in memory only and answers it.
    const std::vector<std::string>& DEBUG_delSentUniqueEventList();
    /// Empties the stage list in memory only and answers it.
    const std::vector<std::string>& DEBUG_delSentUniqueStageEventList();

    /// The waiting events, oldest first.
    const std::deque<MyAnalyticsEvent>& queue() const { return waitingQueue; }
    /// The HTTP client (tests and diagnostics); null after `exit`.
    const ApiHelper* api() const { return apiHelper.get(); }

protected:
    /// The per-frame step: sends the head of the queue when nothing is in flight.
    void sendEventLoop();
    /// The send in flight was delivered.
    void apiSuccessHandler(const std::string& response);
    /// The address of `event` on the app server.
    std::string eventUrl(const MyAnalyticsEvent& event) const;

private:
    void queueNamed(const std::string& eventName, bool unique, const char* op);
    bool isValid(const std::string& name) const;
    void addSent(std::vector<std::string>& list, const std::string& name, const char* key);
    static std::vector<std::string> split(const std::string& text);
    static std::string join(const std::vector<std::string>& items);

    std::unique_ptr<ApiHelper> apiHelper;
    std::optional<MyAnalyticsEvent> currentSendingEvent;
    bool isProduction;
    std::deque<MyAnalyticsEvent> waitingQueue;
    std::vector<std::string> sentUniqueEventList;
    std::vector<std::string> sentUniqueStageEventList;
    std::regex normalizeReg;
    std::regex validateReg;

    rt::EventDispatcher* frameSource_ = nullptr;
    rt::EventDispatcher::ListenerId frameListener_ = 0;
    rt::Lifetime life_;
};

}  // namespace city

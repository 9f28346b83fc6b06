/*
 * Sends analytics events to the app server one at a time from a queue that is stored at each
 * pause. Public calls only append; the frame step takes the head, builds its address and hands it
 * to the HTTP helper, whose success handler records once-only names and frees the in-flight slot.
 * That slot, `currentSendingEvent`, keeps the order: while it is filled, the step starts nothing.
 * A pause puts its event back into the queue before storing, and construction loads the queue
 * again.
 */
#include "services/MyAnalytics.h"

#include "app/Main.h"
#include "app/MainShori.h"
#include "frameloft/utility/Device.h"
#include "frameloft/utility/Str.h"
#include "runtime/Event.h"
#include "runtime/HttpForm.h"
#include "services/ApiHelper.h"
#include "storage/BaseSharedObject.h"

namespace city {

namespace {
constexpr const char* kWaitingKey = "System.SendWaitingEvents";
constexpr const char* kUniqueKey = "System.SentUniqueEvents";
constexpr const char* kStageKey = "System.SentUniqueStageEvents";

bool contains(const std::vector<std::string>& list, const std::string& item) {
    for (const std::string& s : list)
        if (s == item) return true;
    return false;
}
}  // namespace

MyAnalytics::MyAnalytics(bool enableDebugLog)
    : SystemBaseClass("MyAnalytics", enableDebugLog),
      isProduction(Device::isIos() || Device::isAndroid()),
      normalizeReg("_"),
      validateReg("^[a-zA-Z0-9-]+$") {
    apiHelper = std::make_unique<ApiHelper>("MyAnalytics_API", enableDebugLog);
    apiHelper->successHandler = [this](const std::string& r) { apiSuccessHandler(r); };

    sentUniqueEventList = split(getFromDB(kUniqueKey, "").toString());
    sentUniqueStageEventList = split(getFromDB(kStageKey, "").toString());
    // The stored queue stays as it is until the next pause rewrites it.
    for (const std::string& form : split(getFromDB(kWaitingKey, "").toString()))
        waitingQueue.push_back(MyAnalyticsEvent::createFrom(form));

    // Registered last, so the first step already sees the loaded lists and queue. Without an
    // application object no step is registered and queued events just wait.
    if (main) {
        frameSource_ = main;
        frameListener_ = main->addEventListener(
            rt::Event::ENTER_FRAME, [this](rt::Event&) { sendEventLoop(); }, 0, false, life_.token());
    }
}

MyAnalytics::~MyAnalytics() {
    if (frameSource_) frameSource_->removeEventListener(frameListener_);
}

std::vector<std::string> MyAnalytics::split(const std::string& text) {
    std::vector<std::string> out;
    // Empty text must give an empty list, as the loop would return one empty name for it. The
    // literal "undefined" also counts as nothing stored.
    if (text.empty() || text == "undefined") return out;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // With no comma left, `comma - start` is a huge count that `substr` cuts at the end of the
        // text. "a,b" gives "a" and "b"; "a," gives "a" and an empty item.
        out.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

std::string MyAnalytics::join(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out;
}

bool MyAnalytics::isValid(const std::string& name) const {
    return std::regex_match(name, validateReg);
}

void MyAnalytics::queueNamed(const std::string& eventName, bool unique, const char* op) {
    const std::string name = std::regex_replace(eventName, normalizeReg, "-");
    logInfo(std::string(op) + " @ Event: " + name);
    // The check also protects the stored form: a valid name cannot hold the comma that separates
    // entries, nor the "*" and "#" that mark an event's kind.
    if (!isValid(name)) {
        logWarning(std::string(op) + " @ 使用不可の文字が含まれているためイベントのため送信しません。 Event: " + name);
        return;
    }
    waitingQueue.emplace_back(name, unique);
}

void MyAnalytics::sendEvent(const std::string& eventName) {
    queueNamed(eventName, false, "sendEvent()");
}

void MyAnalytics::sendEventUnique(const std::string& eventName) {
    queueNamed(eventName, true, "sendEventUnique()");
}

void MyAnalytics::sendStageEvent(int stageNo, bool isClearEvent, bool sendTotalEvent) {
    const std::string number = Str::zeroPadding(stageNo, 3);
    const std::string word = isClearEvent ? "Clear" : "Begin";
    // Clearing stage 7 with the total queues "Stage-First-007-Clear", then
    // "Stage-Total-007-Clear". Only the first form is tested against the sent list, so totals can
    // repeat.
    waitingQueue.emplace_back("Stage-First-" + number + "-" + word, false, true);
    if (sendTotalEvent) waitingQueue.emplace_back("Stage-Total-" + number + "-" + word, false, true);
}

std::string MyAnalytics::eventUrl(const MyAnalyticsEvent& event) const {
    rt::HttpForm q;
    q.add("app_id", std::to_string(main ? main->appID : 106));
    q.add("os", Device::isIos() ? "1" : "2");
    q.add("v_no", MainShori::vNo);
    q.add("event_user_kubun", std::to_string(getFromDB("System.EventUserKubun", 0).toInt()));
    // The install record is read where the install report writes it: the system store.
    if (main && main->system_so && main->system_so->data.get("install").toInt() == 1)
        q.add("install_date", main->system_so->data.get("install_date_label").toString());
    q.add("prefix", event.eventName);
    return q.appendTo(ApiHelper::serverUrl(main ? main->domain : "", "/api_v1/send_event_ver2.php"));
}

void MyAnalytics::sendEventLoop() {
    if (isDisposed || !apiHelper) return;
    if (!isActive) {
        logDebug("sendEventLoop() @ 非アクティブのためスキップ。");
        return;
    }
    if (currentSendingEvent || waitingQueue.empty()) return;
    MyAnalyticsEvent event = waitingQueue.front();
    // Removed before the sent check, so a repeat is dropped for good and uses up this frame's
    // step.
    waitingQueue.pop_front();
    const bool firstStage = event.isStageEvent && event.eventName.find("First") != std::string::npos;
    // Checked when sending, not when queueing: of two equal events queued together, the second
    // finds the name recorded by the first. Stage events compare by short name, such as F007C,
    // because that is what their list stores.
    if ((event.isUnique && contains(sentUniqueEventList, event.eventName)) ||
        (firstStage && contains(sentUniqueStageEventList, event.shortName))) {
        logDebug("sendEventLoop() @ すでに送信済みのユニークイベントのため送信しません。 Event: " + event.eventName);
        return;
    }
    // Must be filled before the success handler runs, as the handler returns at once on an empty
    // slot. Off iOS and Android it is called directly below.
    currentSendingEvent = event;
    apiHelper->setUrl(eventUrl(event), true, TIMEOUT_SEC, RETRY_DELAY_SEC);
    if (!isProduction) {
        logInfo("iOS または Android 環境ではないので実際には送信しません。");
        apiSuccessHandler("");
        return;
    }
    apiHelper->sendRequest();
}

void MyAnalytics::addSent(std::vector<std::string>& list, const std::string& name, const char* key) {
    if (contains(list, name)) {
        logDebug("addSentUniqueEventList() @ 既に含まれているので追加しない。");
        return;
    }
    list.push_back(name);
    // The whole list is written again from memory, replacing the stored one.
    setForDB(key, join(list), true);
}

void MyAnalytics::apiSuccessHandler(const std::string&) {
    // With nothing in flight, as after a pause has emptied the slot, there is no event to record.
    if (!currentSendingEvent) return;
    const MyAnalyticsEvent event = *currentSendingEvent;
    logInfo("イベント送信完了 @ Event: " + event.toLogString());
    if (event.isUnique) addSent(sentUniqueEventList, event.eventName, kUniqueKey);
    if (event.isStageEvent && event.eventName.find("First") != std::string::npos)
        addSent(sentUniqueStageEventList, event.shortName, kStageKey);
    currentSendingEvent.reset();
}

void MyAnalytics::onDeactivate() {
    SystemBaseClass::onDeactivate();
    if (apiHelper) apiHelper->abortRequest();
    if (currentSendingEvent) {
        // Back at the head, the interrupted event keeps its place and is stored with the rest. The
        // queue also stays in memory, so sending can go on without loading it again.
        waitingQueue.push_front(*currentSendingEvent);
        currentSendingEvent.reset();
    }
    std::vector<std::string> forms;
    for (const MyAnalyticsEvent& e : waitingQueue) forms.push_back(e.toString());
    setForDB(kWaitingKey, join(forms), true);
}

void MyAnalytics::exit() {
    if (frameSource_) frameSource_->removeEventListener(frameListener_);
    // Keeps the destructor from removing the listener a second time.
    frameSource_ = nullptr;
    if (apiHelper) apiHelper->dispose();
    apiHelper.reset();
    SystemBaseClass::exit();
}

void MyAnalytics::DEBUG_validateTest() {
    for (const char* sample : {"Stage-Clear-001", "Stage_Clear_001", "event 01", "event&01", "event@01", "イベント"}) {
        // Underscores are replaced first, as in `queueNamed`, so "Stage_Clear_001" passes; the
        // samples with a space, "&", "@" or non-ASCII letters fail.
        const std::string name = std::regex_replace(std::string(sample), normalizeReg, "-");
        logDebug("DEBUG_validateTest() @ " + std::string(sample) + ": " + (isValid(name) ? "OK" : "NG"));
    }
}

std::string MyAnalytics::DEBUG_getSendingEventName() const {
    return currentSendingEvent ? currentSendingEvent->eventName : "";
}

const std::vector<std::string>& MyAnalytics::DEBUG_delSentUniqueEventList() {
    // The stored list stays until the next `addSent`, which overwrites it with the shortened one.
    sentUniqueEventList.clear();
    return sentUniqueEventList;
}

const std::vector<std::string>& MyAnalytics::DEBUG_delSentUniqueStageEventList() {
    sentUniqueStageEventList.clear();
    return sentUniqueStageEventList;
}

}  // namespace city

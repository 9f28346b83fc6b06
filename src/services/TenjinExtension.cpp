/*
 * Forwards attribution operations to a native extension through one context held by the shared
 * instance. setup has to come first because it creates the context. The other operations pass a
 * function id and their arguments to call, which drops the request and returns an empty value
 * while no context exists, so calls made before setup or after dispose have no effect.
 */
#include "services/TenjinExtension.h"

#include "frameloft/core/Log.h"
#include "frameloft/utility/Device.h"
#include "runtime/ExtensionDescriptor.h"

namespace city {

TenjinExtension& TenjinExtension::service() {
    static TenjinExtension instance;
    return instance;
}

bool TenjinExtension::isSupported() {
    return Device::isIos() || Device::isAndroid();
}

// An unreadable descriptor and a descriptor without a version number both end in the text "ERROR";
// only the logged reason tells them apart, so callers must not treat the result as a number
// unchecked.
std::string TenjinExtension::extensionVersion() {
    const rt::ExtensionDescriptor d = rt::ExtensionDescriptor::read(EXTENSION_ID);
    if (d.ok() && !d.versionNumber().empty()) return d.versionNumber();
    const std::string why = d.ok() ? "Error: no versionNumber element" : d.error();
    Log::logInfo(CLASS_NAME, "<ERROR> getExtensionVersion() @ " + why);
    Log::logInfo(CLASS_NAME,
                 "    at TenjinExtension.extensionVersion (ExtensionDescriptor " + std::string(EXTENSION_ID) + ")");
    return "ERROR";
}

TenjinExtension::TenjinExtension() {
    if (!isSupported()) Log::logInfo(CLASS_NAME, "Unsupported platform. All calls will be ignored.");
}

rt::ExtensionValue TenjinExtension::call(const char* fn, const std::vector<rt::ExtensionValue>& args) {
    return context_ ? context_->call(fn, args) : rt::ExtensionValue();
}

void TenjinExtension::setup(const std::string& apiKey) {
    // A repeated setup is ignored even when it brings a different key; dispose has to run before a
    // new key can be passed.
    if (context_) return;
    context_ = rt::ExtensionContext::create(EXTENSION_ID);
    call("KVBTenjinSetup", {apiKey});
}

void TenjinExtension::setAppStoreType(const std::string& storeType) {
    call("KVBTenjinSetAppStoreType", {storeType});
}
void TenjinExtension::debugLogs() {
    call("KVBTenjinDebugLogs");
}
void TenjinExtension::optIn() {
    call("KVBTenjinOptIn");
}
void TenjinExtension::optOut() {
    call("KVBTenjinOptOut");
}
bool TenjinExtension::optInOutUsingCMP() {
    return call("KVBTenjinOptInOutUsingCMP").asBool();
}
void TenjinExtension::connect() {
    call("KVBTenjinConnect");
}

void TenjinExtension::transaction(const std::string& productId, const std::string& currencyCode, int quantity,
                                  double unitPrice) {
    call("KVBTenjinTransaction", {productId, currencyCode, quantity, unitPrice});
}

void TenjinExtension::eventWithName(const std::string& name) {
    call("KVBTenjinEventWithValue", {name});
}

void TenjinExtension::eventWithNameAndValue(const std::string& name, int value) {
    call("KVBTenjinEventWithNameAndValue", {name, std::to_string(value)});
}

void TenjinExtension::updatePostbackConversionValue(int value, const std::string& coarseValue, bool lockWindow) {
    call("KVBTenjinUpdatePostbackConversionValue", {value, coarseValue, lockWindow});
}

void TenjinExtension::dispose() {
    if (context_) context_->dispose();
    // Emptying the pointer turns later operations into no-ops and lets setup create a new context.
    context_.reset();
}

}  // namespace city

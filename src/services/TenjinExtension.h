#pragma once
#include <memory>
#include <string>

#include "runtime/ExtensionContext.h"

namespace city {

/// The thin wrapper of the attribution extension "jp.quillmarsh.Tenjin": each operation is one
/// synchronous call by function id; every operation but `setup` does nothing (and answers false)
/// while there is no context. The native side sends no events.
class TenjinExtension {
public:
    static constexpr const char* EXTENSION_ID = "jp.quillmarsh.Tenjin";
    static constexpr const char* CLASS_NAME = "TenjinExtension";

    /// The single instance, made on first use.
    static TenjinExtension& service();
    /// True on iOS and Android.
    static bool isSupported();
    /// The extension's version from its packaged descriptor, or "ERROR".
    static std::string extensionVersion();

    /// Creates the context (once) and passes the SDK key.
    void setup(const std::string& apiKey);
    /// Passes one of the `TenjinAppStoreType` texts.
    void setAppStoreType(const std::string& storeType);
    /// Switches the SDK's debug logs on.
    void debugLogs();
    /// Opts the player in.
    void optIn();
    /// Opts the player out.
    void optOut();
    /// Lets the SDK decide from the consent platform; answers the native side's Boolean.
    bool optInOutUsingCMP();
    /// Connects the SDK.
    void connect();
    /// Reports a purchase.
    void transaction(const std::string& productId, const std::string& currencyCode, int quantity, double unitPrice);
    /// Sends an event by name.
    void eventWithName(const std::string& name);
    /// Sends an event with an integer value (as decimal text).
    void eventWithNameAndValue(const std::string& name, int value);
    /// Hands the iOS postback conversion value over.
    void updatePostbackConversionValue(int value, const std::string& coarseValue = "medium", bool lockWindow = false);
    /// Disposes the context and drops it.
    void dispose();
    /// True while a context exists.
    bool hasContext() const { return context_ != nullptr; }

    TenjinExtension();

private:
    rt::ExtensionValue call(const char* fn, const std::vector<rt::ExtensionValue>& args = {});
    std::shared_ptr<rt::ExtensionContext> context_;
};

}  // namespace city

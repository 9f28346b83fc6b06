#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Rectangle.h"

namespace rt {
class ExtensionContext;
}

namespace city {

/// One native web view for the in-house promotion screens. Rectangles are given in stage units and
/// converted to native pixels; a negative y parks the view unconverted. The view floats above the
/// display tree; type "ad" yields to the full-screen ad screens.
class NativeWebViewPackage {
public:
    static constexpr const char* TYPE_AD = "ad";
    static constexpr const char* TYPE_ZENGAMEN = "zengamen";
    static constexpr const char* TYPE_WALL = "wall";
    static constexpr const char* TYPE_ADHOUCHI = "ad_houchi";

    /// The runtime's standard event names that `addEventListener` accepts.
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* LOCATION_CHANGE = "locationChange";
    static constexpr const char* LOCATION_CHANGING = "locationChanging";
    static constexpr const char* ERROR = "error";

    /// An event of the view: its extension name, the URL (or error text), and for location changing
    /// a cancel switch.
    struct WebViewEvent {
        std::string type;
        std::string url;
        bool cancelled = false;
        /// Cancels a location change.
        void preventDefault() { cancelled = true; }
    };
    using Handler = std::function<void(WebViewEvent&)>;
    using HandlerId = uint64_t;

    /// Creates the native view at the native rectangle (-2000, -2000, 600, 500), invisible on Android.
    NativeWebViewPackage();
    ~NativeWebViewPackage();
    NativeWebViewPackage(const NativeWebViewPackage&) = delete;
    NativeWebViewPackage& operator=(const NativeWebViewPackage&) = delete;

    /// Sets the view's type.
    void setType(const std::string& type) { view_type = type; }
    /// The view's type.
    const std::string& type() const { return view_type; }
    /// Places (y >= 0), parks (y < 0) or, for type "ad" behind a full-screen ad screen, hides the view.
    void viewPort(rt::Rectangle r);
    /// Loads `url`; false when the load cannot start.
    bool loadURL(const std::string& url);
    /// Stops loading.
    void stop();
    /// The title of the page shown.
    std::string title() const;
    /// The URL shown.
    std::string location() const;
    /// Registers `fn` for the event of the mapped kind; any other name registers under "".
    HandlerId addEventListener(const std::string& type, Handler fn);
    /// Removes one registration.
    void removeEventListener(const std::string& type, HandlerId id);
    /// Hides and disposes the view and the whole web-view service; the package is not used afterwards.
    void dispose();

    /// The screen values the conversion reads.
    struct Screen {
        double resX = 0, resY = 0, dpi = 0;              ///< the device's resolution and density
        double displayWidth = 640, displayHeight = 960;  ///< the visible area in stage units
        double windowWidth = 0, windowHeight = 0;        ///< the application window in pixels at start-up
        bool android = false;
    };
    /// The values of this run (device profile, `Main`, `MainShori`).
    static Screen currentScreen();
    /// Stage rectangle to native pixels.
    static rt::Rectangle convertViewPort(const rt::Rectangle& r, const Screen& s);
    /// The extension's event name for a standard name ("" for an unknown one).
    static std::string mapEventName(const std::string& type);
    /// The view's id at the extension (0 once disposed).
    int viewId() const { return viewId_; }
    /// The last URL given to `loadURL`.
    const std::string& nativeUrl() const { return nativeUrl_; }

private:
    void onStatus(const std::string& code, const std::string& level);
    void setVisible(bool on);
    void setNativeRect(const rt::Rectangle& r);

    std::shared_ptr<rt::ExtensionContext> ctx_;
    uint64_t statusSub_ = 0;
    int viewId_ = 0;
    std::string nativeUrl_;
    std::string view_type = TYPE_AD;
    bool isAndroid = false;
    std::map<std::string, std::vector<std::pair<HandlerId, Handler>>> handlers_;
    HandlerId nextHandler_ = 1;
};

}  // namespace city

#pragma once
#include <functional>

namespace city {

/// The art of the file stores' two-step reset dialog (the clip with the parts `mc_dialog`,
/// `mc_restartDialog` and `mc_haikei`). The stores hold the dialog's state; the screen only shows it.
class ResetDialogScreen {
public:
    virtual ~ResetDialogScreen() = default;
    /// Puts the dialog on top of the application root, hides the restart notice and from then on
    /// keeps it above every later screen, but for the in-house full-screen promotion.
    virtual void present() = 0;
    /// Shows frame `frame` of `mc_dialog`: 1 the first page, 2 the confirmation page.
    virtual void showPage(int frame) = 0;
    /// Hides `mc_dialog`, shows the restart notice (still kept on top) and stops reacting to clicks.
    virtual void showRestartNotice() = 0;
    /// Set by the stores; the screen calls it on every click of the button `init_btn`.
    std::function<void()> onInitClick;
};

}  // namespace city

#pragma once
#include <memory>
#include <string>

#include "frameloft/core/BaseMovieClipClass.h"
#include "frameloft/core/IFDisposable.h"
#include "runtime/Lifetime.h"

namespace city {

/// The save-transfer dialog over the clip "DataIkouPopMc": a start panel, the send and sent panels
/// of the old device and the receive and received panels of the new one, with a busy indicator.
/// It drives the transfer operations of the main store and keeps the pending send in the main
/// store's keys "dataikou", "savekey" and "rand_id". One instance, built by the first `show()`.
class DataIkouPop : public BaseMovieClipClass, public IFDisposable {
public:
    /// The asset name of the dialog's clip.
    static constexpr const char* ASSET = "DataIkouPopMc";

    /// Builds the dialog's clip (use `show()`).
    DataIkouPop();
    ~DataIkouPop() override;

    /// Builds the dialog on first use and shows it on top of the application root.
    static void show();
    /// Closes the dialog when it is shown.
    static void close();
    /// True when the dialog exists and is shown.
    static bool isShown();
    /// The single instance (nullptr before the first `show()`).
    static std::shared_ptr<DataIkouPop> instance();
    /// Forgets the single instance, so that the next `show()` builds a new one.
    void dispose() override;

    /// Tap handlers of the dialog's buttons.
    void _closeBtn();
    void _okuruBtn();
    void _torikomuBtn();
    void _sendBtn();
    void _canBtn();
    void _jusinBtn();
    void _copyBtn();
    void _copyBtn2();
    void _haritukeBtn();
    void _haritukeBtn2();
    void _contactButton();
    /// Result of a send: the sent panel with the codes, or the send panel's failure notice.
    void send_res(int ok_flg, const std::string& savekey, const std::string& rand_id);
    /// Result of a cancel: back to the send panel, or the sent panel's failure notice.
    void send_cancel_res(int ok_flg);
    /// Result of a receive: the received panel, or the receive panel's failure notice.
    void send_get_res(int ok_flg);

    /// The dialog's clip.
    const std::shared_ptr<rt::MovieClip>& popMc() const { return popMc_; }
    /// True while the dialog is on screen.
    bool showFlg() const { return showFlg_; }

private:
    void showSelf();
    void closeSelf();
    void registerButtons();
    void showPanel(const char* name);
    void setShown(const char* path, bool on);

    std::shared_ptr<rt::MovieClip> popMc_;
    bool showFlg_ = false;
    rt::Lifetime life_;
};

}  // namespace city

#pragma once
#include <cstdint>
#include <memory>

#include "runtime/Lifetime.h"
#include "runtime/MovieClip.h"
#include "storage/ResetDialogScreen.h"

namespace rt {
class DisplayObjectContainer;
}

namespace city {

/// The file stores' reset dialog: the clip "MfoAlertDialog" with its parts `mc_dialog` (frame 1 the
/// first page, frame 2 the confirmation page, both with the button `init_btn`), `mc_restartDialog`
/// (the restart notice) and `mc_haikei` (the background), on the application root.
class MfoAlertDialog : public rt::MovieClip, public ResetDialogScreen {
public:
    /// The asset name of the art.
    static constexpr const char* ASSET = "MfoAlertDialog";

    /// A dialog of `init` for the root `root` (not owned; it outlives the dialog's showing).
    MfoAlertDialog(const rt::ClipInit& init, rt::DisplayObjectContainer* root);
    /// A dialog of the game's art on `root`.
    static std::shared_ptr<MfoAlertDialog> create(rt::DisplayObjectContainer* root);

    void present() override;
    void showPage(int frame) override;
    void showRestartNotice() override;

private:
    void onFrame();
    void unsubscribe();

    rt::DisplayObjectContainer* root_;
    int memento_main_children = -1;
    uint64_t clickId_ = 0;
    uint64_t frameId_ = 0;
    rt::Lifetime life_;
};

}  // namespace city

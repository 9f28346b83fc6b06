#include "game/CityRun.h"

#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "app/Main.h"
#include "app/MainShori.h"
#include "app/SceneController.h"
#include "app/TitleScene.h"
#include "field/CityField.h"
#include "field/xd/MyMultiDraggable.h"
#include "menus/Houchi_pop.h"
#include "menus/Mission_pop.h"
#include "menus/Notice_pop.h"
#include "menus/Reward_pop.h"
#include "rules/CellData.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/Backend.h"
#include "runtime/Files.h"
#include "runtime/MainThread.h"
#include "runtime/NativeApplication.h"
#include "runtime/Renderer.h"
#include "runtime/SharedObject.h"
#include "runtime/Timers.h"
#include "runtime/Tweens.h"
#include "scene/GameScene.h"
#include "scene/TutorialLayer.h"
#include "storage/MyFileObject.h"

namespace benchsupport {

std::string makeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "polkamore-bench-XXXXXX").string();
    return ::mkdtemp(tmpl.data()) ? tmpl : std::string();
}

void removeDir(const std::string& dir) {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}

void resetRun() {
    city::MyFileObject::resetRun();
    rt::SharedObject::closeAll();
    city::MainShori::chudanSystemFlg = false;
    city::MainShori::kuroobiFlg = false;
    rt::tweens().clear();
    rt::timers().clear();
    rt::resetMainThread();
    rt::NativeApplication::instance().reset();
}

CityRun::CityRun(int buildings, double zoom, rt::Backend* window)
    : dir_(makeTempDir()),
      scoped_(clock_),
      stage_(std::make_shared<rt::Stage>()),
      input_(*stage_),
      loop_(*stage_),
      window_(window) {
    resetRun();
    rt::Files::setStorageDir(std::filesystem::path(dir_) / "storage");
    if (window_ && !window_->open(rt::Stage::kWidth, rt::Stage::kHeight, *stage_)) return;
    if (window_) {
        loop_.onRender = [this] {
            if (rt::Renderer::renderStageIfChanged(*stage_, window_->surface(), drawn_))
                window_->present(drawn_.damage);
        };
    } else {
        stage_->setWindowSize(rt::Stage::kWidth, rt::Stage::kHeight);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rt::Stage::kWidth, rt::Stage::kHeight);
        loop_.onRender = [this] { rt::Renderer::renderStageIfChanged(*stage_, surface_, drawn_); };
    }
    app_ = city::Main::create(*stage_);
    auto startedClass = [this] { return app_->sceneController->getStartClass(); };
    for (int i = 0; i < 400 && startedClass() != city::SceneClass::of<city::TitleScene>(); ++i) frame();
    // A city past its first run: no tutorial over the field.
    if (app_->savedata) app_->savedata->setTutorialFlg(1);
    frames(8);
    input_.mouseDown(320, 500);
    input_.mouseUp(320, 500);
    for (int i = 0; i < 400 && startedClass() != city::SceneClass::of<city::GameScene>(); ++i) frame();
    game_ = dynamic_cast<city::GameScene*>(app_->sceneController->getStartScene().get());
    if (!game_) return;
    frames(20);  // the overlay fades out
    closePopups();
    fillCity(buildings);
    setZoom(zoom);
    frames(40);  // construction and field animations settle
    closePopups();
}

CityRun::~CityRun() {
    if (app_) {
        stage_->removeChild(app_.get());
        app_.reset();
    }
    resetRun();
    rt::Files::setStorageDir({});
    if (surface_) cairo_surface_destroy(surface_);
    removeDir(dir_);
}

cairo_surface_t* CityRun::surface() {
    return window_ ? window_->surface() : surface_;
}

void CityRun::fillCity(int buildings) {
    city::Main* app = city::Main::getInstance();
    city::Savedata& sd = *app->savedata;
    sd.FIELD_LV = app->pro->fieldLvMasta.FIELD_LV_MAX;
    int placed = 0;
    for (int i = 1; i <= 17 && placed < buildings; ++i) {
        for (int k = 1; k <= 17 && placed < buildings; ++k) {
            city::CellData& c = *sd.FIELD_DB.at(i, k);
            if (c.categoly() != 0) continue;  // the mayor's house
            const int categoly = 1 + placed % 3, pattern = 1 + (placed / 3) % 4;
            c.setProperties(categoly, pattern, 1);
            c.relative = city::CellData::RELATIVE_TYPE_LEADER;
            c.MY_LEADER = &c;
            c.setTimeStamp(0);
            ++placed;
        }
    }
    game_->myField->setFieldLv(sd.FIELD_LV);
    game_->fieldUpDataFlg = 1;  // the scene saves and redraws the committed field in its next frame
    frame();
}

void CityRun::closePopups() {
    const auto close = [](auto& pop) {
        if (pop && pop->startFlg == 1) pop->_stop();
    };
    close(game_->notice_pop);
    close(game_->mission_pop);
    close(game_->houchi_pop);
    close(game_->reward_pop);
    for (int i = 0; i < 5 && game_->pop_loop(); ++i) {
    }
    game_->autoMissionViewFlg = game_->missionCheckFlg = 0;
    frames(2);
}

rt::Rectangle CityRun::fieldOnScreen() const {
    const rt::Rectangle f = game_->myField->getBounds(nullptr);
    const rt::Matrix toWindow = stage_->stageToWindow();
    const rt::Rectangle window(0, 0, stage_->fullScreenWidth(), stage_->fullScreenHeight());
    return toWindow.transformRect(f).intersection(window);
}

std::string CityRun::plainViewFault(int frameCount) {
    if (!game_) return "no window or the game scene was not reached";
    if (game_->tutorialLayer && game_->tutorialLayer->stage() && game_->tutorialLayer->visible())
        return "the tutorial covers the field";
    if (game_->popContainer) {
        for (const auto& pop : game_->popContainer->children())
            if (pop->visible() && pop->alpha() > 0) return "a pop-up covers the field: " + pop->name();
    }
    const rt::Rectangle area = fieldOnScreen();
    if (area.isEmpty()) return "the field is off screen";
    const int x0 = int(area.x), y0 = int(area.y), x1 = int(area.right()), y1 = int(area.bottom());
    auto snapshot = [&] {
        cairo_surface_t* s = surface();
        cairo_surface_flush(s);
        const unsigned char* d = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        std::vector<uint32_t> px;
        px.reserve(size_t(x1 - x0) * (y1 - y0));
        for (int y = y0; y < y1; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(d + size_t(y) * stride);
            px.insert(px.end(), row + x0, row + x1);
        }
        return px;
    };
    int still = 0;
    std::vector<uint32_t> before = snapshot();
    for (int i = 0; i < frameCount; ++i) {
        frame();
        std::vector<uint32_t> after = snapshot();
        if (after == before) ++still;
        before.swap(after);
    }
    // The field's flags and chimneys move every frame or two.
    if (still * 2 > frameCount)
        return "the field does not change in " + std::to_string(still) + " of " + std::to_string(frameCount) +
               " frames";
    return {};
}

void CityRun::setZoom(double zoom) {
    if (game_->zoomHandler) game_->zoomHandler->setScale(zoom, zoom);
}

void CityRun::pan(double dx, double dy) {
    game_->myField->setX(game_->myField->x() + dx);
    game_->myField->setY(game_->myField->y() + dy);
}

void CityRun::frame() {
    for (int i = 0; i < 1000 && !loop_.step(); ++i) clock_.advance(1);
    clock_.advance(1);
    rt::timers().runDue();
}

void CityRun::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

}  // namespace benchsupport

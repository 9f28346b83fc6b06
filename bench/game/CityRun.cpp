#include "game/CityRun.h"

#include <stdlib.h>

#include <filesystem>

#include "app/Main.h"
#include "app/MainShori.h"
#include "app/SceneController.h"
#include "app/TitleScene.h"
#include "field/CityField.h"
#include "field/xd/MyMultiDraggable.h"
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
            if (rt::Renderer::renderStageIfChanged(*stage_, window_->surface(), drawn_)) window_->present();
        };
    } else {
        stage_->setWindowSize(rt::Stage::kWidth, rt::Stage::kHeight);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rt::Stage::kWidth, rt::Stage::kHeight);
        loop_.onRender = [this] { rt::Renderer::renderStageIfChanged(*stage_, surface_, drawn_); };
    }
    app_ = city::Main::create(*stage_);
    auto startedClass = [this] { return app_->sceneController->getStartClass(); };
    for (int i = 0; i < 400 && startedClass() != city::SceneClass::of<city::TitleScene>(); ++i) frame();
    frames(8);
    input_.mouseDown(320, 500);
    input_.mouseUp(320, 500);
    for (int i = 0; i < 400 && startedClass() != city::SceneClass::of<city::GameScene>(); ++i) frame();
    game_ = dynamic_cast<city::GameScene*>(app_->sceneController->getStartScene().get());
    if (!game_) return;
    frames(20);  // the overlay fades out
    fillCity(buildings);
    setZoom(zoom);
    frames(40);  // construction and field animations settle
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

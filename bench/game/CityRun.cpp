#include "game/CityRun.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/Main.h"
#include "app/MainShori.h"
#include "app/SceneController.h"
#include "app/TitleScene.h"
#include "field/CityField.h"
#include "field/PreRenderEffectMC.h"
#include "field/xd/MyMultiDraggable.h"
#include "menus/CellMenu.h"
#include "menus/List_pop.h"
#include "menus/LvStatusMC.h"
#include "menus/Review_yudo_pop.h"
#include "rules/CellData.h"
#include "rules/MissionData.h"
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

std::string Screen::name() const {
    if (device == rt::DeviceProfile::Kind::Desktop && width == rt::Stage::kWidth && height == rt::Stage::kHeight)
        return "desktop";
    const char* kind = device == rt::DeviceProfile::Kind::Ios       ? "ios"
                       : device == rt::DeviceProfile::Kind::Android ? "android"
                                                                    : "desktop";
    return kind + std::to_string(width) + "x" + std::to_string(height);
}

CityRun::CityRun(int buildings, double zoom, rt::Backend* window, Screen screen)
    : dir_(makeTempDir()),
      scoped_(clock_),
      stage_(std::make_shared<rt::Stage>()),
      input_(*stage_),
      loop_(*stage_),
      window_(window),
      device_(rt::DeviceProfile::current()) {
    resetRun();
    rt::Files::setStorageDir(std::filesystem::path(dir_) / "storage");
    if (window_ && !window_->open(rt::Stage::kWidth, rt::Stage::kHeight, *stage_)) return;
    if (window_) {
        loop_.onRender = [this] {
            if (rt::Renderer::renderStageIfChanged(*stage_, window_->surface(), drawn_))
                window_->present(drawn_.damage);
        };
    } else {
        // The device the program reports for this screen, as `--device KIND --screen WxH` sets it.
        using Kind = rt::DeviceProfile::Kind;
        const bool window640 = screen.device == Kind::Desktop && screen.name() == "desktop";
        rt::DeviceProfile::setCurrent(screen.device == Kind::Ios ? rt::DeviceProfile::ios(screen.width, screen.height)
                                      : screen.device == Kind::Android
                                          ? rt::DeviceProfile::android(screen.width, screen.height)
                                      : window640 ? rt::DeviceProfile::desktop()
                                                  : rt::DeviceProfile::desktop(screen.width, screen.height));
        stage_->setWindowSize(screen.width, screen.height);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, screen.width, screen.height);
        loop_.onRender = [this] { rt::Renderer::renderStageIfChanged(*stage_, surface_, drawn_); };
    }
    app_ = city::Main::create(*stage_);
    auto startedClass = [this] { return app_->sceneController->getStartClass(); };
    for (int i = 0; i < 400 && startedClass() != city::SceneClass::of<city::TitleScene>(); ++i) frame();
    answerEverything();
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
    rt::DeviceProfile::setCurrent(device_);
}

void CityRun::answerEverything() {
    if (!app_->savedata || !app_->pro) return;
    city::Savedata& sd = *app_->savedata;
    city::Pro& pro = *app_->pro;
    sd.setTutorialFlg(1);
    // Every mission ladder claimed to its top: no mission is ever cleared again, so no notice comes.
    for (size_t i = 0; i < pro.missionList.size(); ++i)
        sd.setGotMissionRewardLv(static_cast<int>(i), pro.missionList[i]->MAX_MISSIONLV);
    if (pro.JinkouMission)
        sd.setGotMissionRewardLv(city::Savedata::JINKOU_MISSION_INDEX, pro.JinkouMission->MAX_MISSIONLV);
    // The top speed already reached and records above anything the city makes: no record dialog.
    sd.setExpBaisokuMaxLv(pro.baisokuMasta.getSTEPLIMIT());
    sd.newRecordBaisokuLv = 0;  // a record of the first ticks, already seen
    constexpr double kHigh = 1e15;
    sd.setRecordMoney(kHigh);
    sd.setRecordJinkou(kHigh);
    sd.setRecordHyouban(kHigh);
    sd.setRecordIncomePerHuman(kHigh);
    sd.yudoEnd();  // the review prompt answered
    // The city rank the claimed population ladder gives, as loading such a save finds it: its
    // ceremony is long past.
    sd.calcCityLvEffective();
    sd.cityLvupFlg = 0;
    pro.fieldLvupEffectFlg = 0;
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

rt::Rectangle CityRun::fieldOnScreen() const {
    const rt::Rectangle f = game_->myField->getBounds(nullptr);
    const rt::Matrix toWindow = stage_->stageToWindow();
    const rt::Rectangle window(0, 0, stage_->fullScreenWidth(), stage_->fullScreenHeight());
    return toWindow.transformRect(f).intersection(window);
}

namespace {

/// True when `o` shows anything: on the stage, visible and not fully transparent up to the stage.
bool shown(const rt::DisplayObject& o) {
    if (!o.stage()) return false;
    for (const rt::DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible() || p->alpha() <= 0) return false;
    return true;
}

}  // namespace

std::string CityRun::coverFault() const {
    if (!game_) return "no window or the game scene was not reached";
    if (game_->tutorialLayer && shown(*game_->tutorialLayer)) return "the tutorial covers the field";
    if (game_->review_yudo_pop && shown(*game_->review_yudo_pop)) return "the review prompt covers the field";
    if (game_->popContainer) {
        for (const auto& pop : game_->popContainer->children())
            if (shown(*pop)) return "a pop-up covers the field: " + pop->name();
    }
    // Anything else drawn after the field over its part of the screen, from its layer up to the
    // stage, but the interface's own layers (status bar, buttons, footer, tap effects; their menus
    // are looked at below) and the sky's airships with their firework.
    const std::vector<const rt::DisplayObject*> hud = {
        game_->interfaces.get(),      game_->interface_over.get(), game_->footer_dummy.get(),
        game_->tapObjContainer.get(), game_->popContainer.get(),   game_->lvStatusMC.get(),
        game_->airship1.get(),        game_->airship2.get(),       game_->orangeFirework.get()};
    // The stage's own area: a screen of another shape shows it between the application's bars.
    const rt::Rectangle stageArea(0, 0, rt::Stage::kWidth, rt::Stage::kHeight);
    const rt::Rectangle field = game_->myField->getBounds(stage_.get()).intersection(stageArea);
    const auto over = [&](const rt::DisplayObject& o) {
        return shown(o) && !o.getBounds(stage_.get()).intersection(field).isEmpty();
    };
    // The interface's menus: a building's menu, the build catalogue, the building list.
    for (const rt::DisplayObject* menu : {static_cast<const rt::DisplayObject*>(game_->cell_menu.get()),
                                          static_cast<const rt::DisplayObject*>(game_->categoly_menu.get()),
                                          static_cast<const rt::DisplayObject*>(game_->list_pop.get())})
        if (menu && over(*menu)) return "a menu covers the field: " + menu->name();
    const rt::DisplayObject* below = game_->myField.get();
    for (const rt::DisplayObjectContainer* layer = below->parent(); layer; below = layer, layer = layer->parent()) {
        bool above = false;
        for (const auto& child : layer->children()) {
            if (child.get() == below) {
                above = true;
                continue;
            }
            if (!above || std::find(hud.begin(), hud.end(), child.get()) != hud.end() || !over(*child)) continue;
            return "shown above the field: " +
                   (child->name().empty() ? std::string("an unnamed object") : child->name());
        }
    }
    return {};
}

std::string CityRun::plainViewFault(int frameCount) {
    if (std::string fault = coverFault(); !fault.empty()) return fault;
    const rt::Rectangle area = fieldOnScreen();
    if (area.isEmpty()) return "the field is off screen";
    const int x0 = int(area.x), y0 = int(area.y), x1 = int(area.right()), y1 = int(area.bottom());
    // A hash of the field's pixels: copies of them would count in the memory the benchmarks measure.
    auto snapshot = [&] {
        cairo_surface_t* s = surface();
        cairo_surface_flush(s);
        const unsigned char* d = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        uint64_t hash = 14695981039346656037ull;
        for (int y = y0; y < y1; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(d + size_t(y) * stride);
            for (int x = x0; x < x1; ++x) hash = (hash ^ row[x]) * 1099511628211ull;
        }
        return hash;
    };
    int still = 0;
    uint64_t before = snapshot();
    for (int i = 0; i < frameCount; ++i) {
        frame();
        const uint64_t after = snapshot();
        if (after == before) ++still;
        before = after;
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

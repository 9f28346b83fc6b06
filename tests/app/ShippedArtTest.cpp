// The shipped art of data/clips read as the game reads it: where its elements stand and how its
// texts read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "rules/RulesTestSupport.h"
#include "runtime/ClipLibrary.h"
#include "runtime/ClipSymbol.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::json;

/// Calls `layer(file, symbol name, layer index, layer)` for every layer of every art file.
template <class F>
void eachLayer(F layer) {
    for (const auto& e : fs::directory_iterator(rt::ClipLibrary::defaultFolder())) {
        if (e.path().extension() != ".json" || e.path().filename() == "style.json") continue;
        std::ifstream in(e.path());
        const Json file = Json::parse(in);
        if (!file.contains("symbols")) continue;
        for (const auto& [name, symbol] : file["symbols"].items()) {
            if (!symbol.contains("layers")) continue;
            for (size_t i = 0; i < symbol["layers"].size(); ++i) layer(e.path(), name, i, symbol["layers"][i]);
        }
    }
}

/// A transform member of a layer or key, read as the reader does: `name`, else its short form
/// `alias` ("scale" for "scaleX" and "scaleY").
std::optional<double> member(const Json& j, const char* name, const char* alias = nullptr) {
    for (const char* n : {name, alias})
        if (auto it = n ? j.find(n) : j.end(); it != j.end() && it->is_number()) return it->get<double>();
    return std::nullopt;
}
}  // namespace

// A layer placed on its own x/y (or scaled, turned, faded there) whose keys animate something else
// keeps its place: the keyed effects, stamps and gauges stand where the layer puts them.
TEST(ShippedArt, KeyedLayersStartWhereTheLayerPlacesThem) {
    auto art = rt::ClipLibrary::load();
    int checked = 0;
    eachLayer([&](const fs::path& file, const std::string& name, size_t i, const Json& layer) {
        if (!layer.contains("keys") || layer["keys"].empty()) return;
        auto symbol = art->symbol(name);
        ASSERT_NE(symbol, nullptr) << name;
        ASSERT_LT(i, symbol->layers.size()) << name;
        const auto& read = symbol->layers[i];
        const Json* first = nullptr;
        for (const auto& k : layer["keys"])
            if (!first || k.value("frame", 1) < first->value("frame", 1)) first = &k;
        const auto at = read.transformAt(read.keys.front().frame);
        const std::string where = file.filename().string() + " " + name + " layer " + std::to_string(i);
        const struct {
            const char *name, *alias;
            double value;
        } members[] = {{"x", nullptr, at.x},         {"y", nullptr, at.y},           {"rotation", nullptr, at.rotation},
                       {"alpha", nullptr, at.alpha}, {"scaleX", "scale", at.scaleX}, {"scaleY", "scale", at.scaleY}};
        for (const auto& m : members) {
            const auto own = member(layer, m.name, m.alias);
            if (!own || member(*first, m.name, m.alias)) continue;
            ++checked;
            EXPECT_DOUBLE_EQ(m.value, *own) << where << " " << m.name;
        }
    });
    EXPECT_GT(checked, 0) << "the art has keyed layers placed on their own x/y";
}

namespace {
/// Contrast ratio of two colours 0xRRGGBB (1 to 21), from their relative luminances.
double contrast(uint32_t a, uint32_t b) {
    auto luminance = [](uint32_t c) {
        auto channel = [](uint32_t v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c >> 16 & 0xFF) + 0.7152 * channel(c >> 8 & 0xFF) + 0.0722 * channel(c & 0xFF);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The box a shape covers (stroke left out).
rt::Rectangle boxOf(const rt::ClipShape& s) {
    using K = rt::ClipShape::Kind;
    if (s.kind == K::Rect || s.kind == K::Ellipse) return {s.v[0], s.v[1], s.v[2], s.v[3]};
    if (s.kind == K::Circle) return {s.v[0] - s.v[2], s.v[1] - s.v[2], 2 * s.v[2], 2 * s.v[2]};
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (size_t i = 0; i + 1 < s.v.size(); i += 2) {
        x0 = std::min(x0, s.v[i]);
        x1 = std::max(x1, s.v[i]);
        y0 = std::min(y0, s.v[i + 1]);
        y1 = std::max(y1, s.v[i + 1]);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool overlap(const rt::Rectangle& a, const rt::Rectangle& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
}  // namespace

namespace {
/// A shape of a symbol's still picture, placed in the symbol's coordinates.
struct PlacedShape {
    rt::Rectangle box;
    const rt::ClipShape* shape;
};

/// The shapes a symbol shows on its first frame, bottom first, nested symbols opened in place (their
/// layers only move, never scale or turn, in the pictures this reads), up to layer `before`.
void flatten(const rt::ClipLibrary& art, const std::string& name, double x, double y, size_t before,
             std::vector<PlacedShape>& out) {
    auto symbol = art.symbol(name);
    ASSERT_TRUE(symbol) << name;
    for (size_t i = 0; i < symbol->layers.size() && i < before; ++i) {
        const auto& layer = symbol->layers[i];
        if (!layer.existsAt(1, symbol->totalFrames)) continue;
        const auto at = layer.transformAt(1);
        ASSERT_TRUE(at.scaleX == 1 && at.scaleY == 1 && at.rotation == 0) << name << " layer " << i;
        if (layer.kind == rt::ClipSymbol::Kind::Symbol) flatten(art, layer.ref, x + at.x, y + at.y, SIZE_MAX, out);
        for (const auto& s : layer.shapes) {
            rt::Rectangle b = boxOf(s);
            b.x += x + at.x;
            b.y += y + at.y;
            out.push_back({b, &s});
        }
    }
}
}  // namespace

// A label reads on its own plain ground: the last opaque shape under it that covers its box, with
// nothing drawn across the box after it (the airship's stripe once struck its 「チケット」 through),
// and its colour stands out from that ground by at least 4.5 : 1. The ground may lie in a picture
// the label's symbol shows (the airship's banner is part of its drawing).
TEST(ShippedArt, LabelsStandOnOnePlainGroundThatTheyContrastWith) {
    const struct {
        const char* symbol;
        size_t textLayer;
    } labels[] = {{"PolicyButton", 1}, {"Airship1", 1}};
    auto art = rt::ClipLibrary::load();
    for (const auto& l : labels) {
        SCOPED_TRACE(l.symbol);
        auto symbol = art->symbol(l.symbol);
        ASSERT_TRUE(symbol);
        ASSERT_LT(l.textLayer, symbol->layers.size());
        const auto& text = symbol->layers[l.textLayer];
        const auto at = text.transformAt(text.from);
        const rt::Rectangle box{at.x, at.y, text.text.width, text.text.height};
        std::vector<PlacedShape> below;
        flatten(*art, l.symbol, 0, 0, l.textLayer, below);
        auto covers = [&](const PlacedShape& p) {
            return p.shape->fill && p.shape->fillAlpha >= 1 && p.box.x <= box.x && p.box.y <= box.y &&
                   p.box.x + p.box.width >= box.x + box.width && p.box.y + p.box.height >= box.y + box.height;
        };
        auto ground = std::find_if(below.rbegin(), below.rend(), covers);
        ASSERT_NE(ground, below.rend()) << "no plain ground under the label";
        ASSERT_TRUE(text.text.format.color);
        EXPECT_GE(contrast(*ground->shape->fill, *text.text.format.color), 4.5);
        for (auto later = ground.base(); later != below.end(); ++later)
            EXPECT_FALSE(overlap(later->box, box)) << "a shape drawn after the ground crosses the label";
    }
}

// Every line of the news tables shows whole on the ticker: one line, inside the field's box.
TEST(ShippedArt, EveryNewsLineFitsTheTicker) {
    auto art = rt::ClipLibrary::load();
    auto ticker = art->create("NewsText");
    auto field = ticker->textField("news_txt");
    const city::Pro& pro = rulestest::shippedPro();
    int lines = 0;
    for (const city::NewsMasta* table : {&pro.randomNewsMasta, &pro.normalNewsMasta, &pro.specialNewsMasta}) {
        for (int n = 1; n <= table->NEWS_PATTERN; ++n, ++lines) {
            field->setText(table->getNaiyo(n));
            EXPECT_LE(field->textWidth(), field->width() - 4) << field->text();
            EXPECT_EQ(field->numLines(), 1) << field->text();
        }
    }
    EXPECT_GT(lines, 0);
}

// The rank-up's closing picture shows the mayor's house on its patch of ground; the patch never
// stands alone over the city while the picture fades in or out.
TEST(ShippedArt, TheRankUpShowsTheHousesGroundOnlyWithTheHouse) {
    auto art = rt::ClipLibrary::load();
    auto stage = std::make_shared<rt::Stage>();
    auto clip = art->create("LvupAfter");
    stage->addChild(clip);
    for (int step = 0; step < 90; ++step) {
        stage->runAllFrameScripts();
        if (clip->currentFrame() == 63) clip->gotoAndPlay("closeFrame");  // the tap that closes it
        auto ground = clip->findChild("sichoGround");
        const bool house = clip->child("sichoContainer")->visible();
        EXPECT_EQ(ground && ground->visible(), house) << "frame " << clip->currentFrame();
        stage->advanceAllTimelines();
    }
}

// The grounds of the full screens cover the largest visible area of every device (720 units wide
// on a tablet, 1110 tall on a tall phone, centred on the stage), and the status bar, its shadow
// and the footer span its width, so no sliver of what lies below shows at an edge.
TEST(ShippedArt, FullScreenGroundsCoverEveryVisibleArea) {
    const rt::Rectangle largest{-40, -75, 720, 1110};
    const struct {
        const char* symbol;
        size_t layer;
        bool fullHeight;
    } grounds[] = {{"GameSceneBackground", 0, true}, {"List_pop", 0, true},       {"TitleMovie", 0, true},
                   {"StatusIn", 0, false},           {"InterfaceOver", 0, false}, {"FooterDummy", 0, false}};
    auto art = rt::ClipLibrary::load();
    for (const auto& g : grounds) {
        auto symbol = art->symbol(g.symbol);
        ASSERT_TRUE(symbol && g.layer < symbol->layers.size()) << g.symbol;
        const rt::Rectangle b = boxOf(symbol->layers[g.layer].shapes.at(0));
        EXPECT_LE(b.x, largest.x) << g.symbol;
        EXPECT_GE(b.x + b.width, largest.x + largest.width) << g.symbol;
        if (!g.fullHeight) continue;
        EXPECT_LE(b.y, largest.y) << g.symbol;
        EXPECT_GE(b.y + b.height, largest.y + largest.height) << g.symbol;
    }
}

// The shipped art of data/clips read as the game reads it: where its elements stand and how its
// texts read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "frameloft/utility/Str.h"
#include "rules/RulesTestSupport.h"
#include "rules/SpBuildingMasta.h"
#include "runtime/ClipLibrary.h"
#include "runtime/ClipSymbol.h"
#include "runtime/MovieClip.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/TextLayout.h"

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

namespace {
/// A point of a symbol's space carried into a layer element's own space (the inverse of its transform).
rt::Point intoLayer(const rt::ClipSymbol::Transform& t, rt::Point p) {
    const double a = -t.rotation * M_PI / 180, dx = p.x - t.x, dy = p.y - t.y;
    const double x = dx * std::cos(a) - dy * std::sin(a), y = dx * std::sin(a) + dy * std::cos(a);
    return {t.scaleX != 0 ? x / t.scaleX : 1e9, t.scaleY != 0 ? y / t.scaleY : 1e9};
}

bool covers(const rt::ClipShape& s, rt::Point p) {
    using K = rt::ClipShape::Kind;
    if (s.kind == K::Polyline) return false;
    if (s.kind == K::Polygon) {  // even-odd rule
        bool in = false;
        const size_t n = s.v.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const double xi = s.v[2 * i], yi = s.v[2 * i + 1], xj = s.v[2 * j], yj = s.v[2 * j + 1];
            if ((yi > p.y) != (yj > p.y) && p.x < (xj - xi) * (p.y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    }
    const rt::Rectangle b = boxOf(s);
    if (s.kind == K::Rect) return b.contains(p.x, p.y);
    const double rx = b.width / 2, ry = b.height / 2, nx = (p.x - b.x - rx) / rx, ny = (p.y - b.y - ry) / ry;
    return nx * nx + ny * ny <= 1;
}

uint32_t over(uint32_t below, uint32_t above, double alpha) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double c = (below >> shift & 0xFF) * (1 - alpha) + (above >> shift & 0xFF) * alpha;
        out |= static_cast<uint32_t>(std::lround(c)) << shift;
    }
    return out;
}
}  // namespace

// Every text of the art reads on the fill that its own symbol draws behind it: 4.5 : 1, or 3 : 1 for
// text of 24 px and more. The ground under a point of the text is the topmost fill of the layers below
// it (translucent fills laid over it); a nested clip or picture over that fill hides what it is, and a
// point with no solid fill under it takes its ground from elsewhere and is left out, and a text must not
// stay while its ground fades. Texts that the game fills in are checked on the sample their symbol holds
// (or on their box, when it holds none); buttons that the game dims are checked dimmed as well.
TEST(ShippedArt, EveryTextContrastsWithTheFillBehindIt) {
    auto art = rt::ClipLibrary::load();
    // Buttons that the game darkens while they cannot be used (by this share of their brightness): their
    // texts read in both looks.
    const std::map<std::string, double> dimmed = {
        {"MissionGetBtn", -0.5}, {"CellRankupBtn", -0.3}, {"CellSpRankupBtn", -0.3}, {"ListUpgradeBtn", -0.3}};
    std::map<std::string, std::string> faults;  // the first frame of each text and colour pair that fails
    int checked = 0;
    for (const std::string& name : art->symbolNames()) {
        auto symbol = art->symbol(name);
        std::map<size_t, rt::Rectangle> elementBounds;  // nested clips and pictures, in their own space
        auto boundsOf = [&](size_t j) {
            auto it = elementBounds.find(j);
            if (it == elementBounds.end()) {
                auto element = art->createElement(symbol->layers[j]);
                it = elementBounds.emplace(j, element->getBounds(element.get())).first;
            }
            return it->second;
        };
        for (size_t i = 0; i < symbol->layers.size(); ++i) {
            const auto& layer = symbol->layers[i];
            if (layer.kind != rt::ClipSymbol::Kind::Text) continue;
            auto field = std::dynamic_pointer_cast<rt::TextField>(art->createElement(layer));
            ASSERT_TRUE(field) << name;
            const bool empty = field->text().empty();
            rt::TextRuns runs = field->layout().runs();
            if (empty) runs = {{"", field->defaultTextFormat()}};
            // Where the glyphs stand in the field: its lines' extent, placed by the alignment.
            const double room = field->boxWidth() - 2 * rt::TextField::kGutter;
            const double w = empty ? room : std::min(room, field->textWidth());
            const double h = empty ? field->boxHeight() - 4 : std::min(field->boxHeight() - 4, field->textHeight());
            const auto align = runs.front().format.align.value_or(rt::TextAlign::Left);
            const double left = rt::TextField::kGutter + (align == rt::TextAlign::Center  ? (room - w) / 2
                                                          : align == rt::TextAlign::Right ? room - w
                                                                                          : 0);
            for (int frame = 1; frame <= symbol->totalFrames; ++frame) {
                if (!layer.existsAt(frame, symbol->totalFrames)) continue;
                const auto at = layer.transformAt(frame);
                if (!at.visible || at.alpha <= 0) continue;
                for (double fy : {0.2, 0.5, 0.8})
                    for (double fx : {0.05, 0.3, 0.5, 0.7, 0.95}) {
                        const rt::Point local{left + fx * w, rt::TextField::kGutter + fy * h};
                        const double a = at.rotation * M_PI / 180, lx = local.x * at.scaleX, ly = local.y * at.scaleY;
                        const rt::Point p{at.x + lx * std::cos(a) - ly * std::sin(a),
                                          at.y + lx * std::sin(a) + ly * std::cos(a)};
                        std::optional<uint32_t> ground;
                        std::optional<size_t> solid;  // the layer of the topmost solid fill under the point
                        for (size_t j = 0; j < i; ++j) {
                            const auto& below = symbol->layers[j];
                            if (!below.existsAt(frame, symbol->totalFrames)) continue;
                            const auto bt = below.transformAt(frame);
                            if (!bt.visible || bt.alpha <= 0) continue;
                            const rt::Point q = intoLayer(bt, p);
                            if (below.kind == rt::ClipSymbol::Kind::Symbol ||
                                below.kind == rt::ClipSymbol::Kind::Bitmap) {
                                if (boundsOf(j).contains(q.x, q.y)) ground.reset();
                                continue;
                            }
                            for (const auto& s : below.shapes) {
                                if (!s.fill || !covers(s, q)) continue;
                                if (s.fillAlpha >= 0.99) {
                                    ground = *s.fill;
                                    solid = j;
                                } else if (ground) {
                                    ground = over(*ground, *s.fill, s.fillAlpha * bt.alpha);
                                }
                            }
                        }
                        // A text that stays while the ground under it fades in or out stands alone over
                        // whatever lies below.
                        if (solid && frame < symbol->totalFrames) {
                            const auto& g = symbol->layers[*solid];
                            const double now = g.transformAt(frame).alpha, next = g.transformAt(frame + 1).alpha;
                            if (std::abs(next - now) > 0.01 && std::min(at.alpha, 1.0) > now + 0.05)
                                faults.emplace(name + " layer " + std::to_string(i) + " fade",
                                               name + " layer " + std::to_string(i) + " " + field->text() +
                                                   ": stays while its ground fades (frame " + std::to_string(frame) +
                                                   ")");
                        }
                        if (!ground || (solid && symbol->layers[*solid].transformAt(frame).alpha < 0.99)) continue;
                        for (const auto& run : runs) {
                            ++checked;
                            const double need = run.format.size.value_or(12) >= 24 ? 3 : 4.5;
                            const uint32_t colour = run.format.color.value_or(0);
                            double ratio = contrast(*ground, colour);
                            if (auto d = dimmed.find(name); d != dimmed.end())
                                ratio = std::min(ratio,
                                                 contrast(over(*ground, 0, -d->second), over(colour, 0, -d->second)));
                            if (ratio >= need) continue;
                            char line[96];
                            std::snprintf(line, sizeof line, ": #%06X on #%06X, %.2f : 1 (frame %d)", colour, *ground,
                                          ratio, frame);
                            const std::string text = name + " layer " + std::to_string(i) + " " +
                                                     (layer.name.empty() ? field->text() : layer.name);
                            faults.emplace(text + std::string(line, 21), text + line);
                        }
                    }
            }
        }
    }
    EXPECT_GT(checked, 1000);
    std::string all;
    for (const auto& [key, line] : faults) all += line + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " texts read poorly:\n" << all;
}

// The game's wrapped sentences, laid out in their own fields, break only where a phrase ends: the
// special buildings' effects (placement panel and cell menu, every kind at the value shown on the
// placement panel) and every wrapped text of the save-transfer pages.
TEST(ShippedArt, WrappedSentencesBreakBetweenPhrases) {
    auto art = rt::ClipLibrary::load();
    int wrapped = 0;
    auto check = [&](rt::TextField& field, const std::string& where) {
        const std::string text = field.text();
        const std::vector<size_t> phrases = rt::TextLayout::phraseBreaks(text);
        std::vector<size_t> paragraphs;
        for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 1))
            paragraphs.push_back(at + 1);
        const std::vector<size_t> starts = field.layout().lineStarts();
        wrapped += static_cast<int>(starts.size() > paragraphs.size());
        for (size_t at : starts) {
            const bool phraseEnd = std::find(phrases.begin(), phrases.end(), at) != phrases.end();
            const bool paragraph = std::find(paragraphs.begin(), paragraphs.end(), at) != paragraphs.end();
            EXPECT_TRUE(phraseEnd || paragraph)
                << where << ": 「" << text.substr(0, at) << "|" << text.substr(at) << "」";
        }
        EXPECT_LE(field.textHeight(), field.boxHeight() - 4) << where << ": " << text;
    };

    const city::SpBuildingMasta& sp = rulestest::shippedPro().getSpBuildingMasta();
    for (const char* panel : {"HudSpStatusIn", "CellMenuSpecial"}) {
        auto field = art->create(panel)->textField("effective_txt");
        for (int p = 1; p <= sp.MAX_PATTERN; ++p) {
            double v = sp.getEffectBASE(p) + sp.getEffectADDING(p);
            if (sp.getEffectType(p).find("COSTDOWN") != std::string::npos) v *= 100;
            std::string effect = sp.getEffectString(p);
            if (const size_t at = effect.find("REPLACE"); at != std::string::npos)
                effect.replace(at, 7, city::Str::numberFormat(v));
            field->setHtmlText(effect);
            check(*field, std::string(panel) + " " + sp.getObjectName(p));
        }
    }
    for (const std::string& name : art->symbolNames()) {
        if (name.rfind("DataIkou", 0) != 0) continue;
        auto symbol = art->symbol(name);
        for (const auto& layer : symbol->layers) {
            if (layer.kind != rt::ClipSymbol::Kind::Text || !layer.text.wordWrap) continue;
            auto field = std::dynamic_pointer_cast<rt::TextField>(art->createElement(layer));
            check(*field, name);
        }
    }
    EXPECT_GT(wrapped, 5) << "the sentences wrap";
}

// The app wall's title picture carries its title (drawn from its symbol), not an empty bar.
TEST(ShippedArt, TheAppWallsTitlePictureCarriesItsTitle) {
    auto art = rt::ClipLibrary::load();
    auto title = art->bitmap("JishaTitle");
    ASSERT_TRUE(title);
    int white = 0;
    for (int y = 0; y < title->height(); ++y)
        for (int x = 0; x < title->width(); ++x) white += title->getPixel32(x, y) == 0xFFFFFFFFu;
    EXPECT_GT(white, 1000) << "the words おすすめアプリ in white";
}

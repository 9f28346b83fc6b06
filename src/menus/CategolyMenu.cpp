/*
 * Fills sixteen fixed buttons and a properties panel from the master data and save data of one
 * category, and slides between pages along its own timeline. Opening sets the category, clears the
 * selection, redraws and then registers the taps. Tap handlers only set flags and target frames;
 * the per-frame step moves the timeline, refreshes the page display and runs a redraw that was
 * asked for. Affordability is worked out in a separate pass that uses the unlock marks of the last
 * redraw, so it has to follow a redraw when the category changes.
 */
#include "menus/CategolyMenu.h"

#include "app/Main.h"
#include "app/MyClickManager.h"
#include "app/MyUtil.h"
#include "field/BitmapDataMaster.h"
#include "rules/FieldObjectMasta.h"
#include "rules/Pro.h"
#include "rules/Savedata.h"
#include "runtime/Bitmap.h"
#include "runtime/ClipLibrary.h"
#include "runtime/TextField.h"
#include "sound/SoundMaster.h"

namespace city {

namespace {
const rt::ColorTransform kDark(0.1, 0.1, 0.1, 1);
const rt::ColorTransform kNeutral;
constexpr int kSmallestNameSize = 11;

void spaced(rt::TextField& tf, double spacing) {
    rt::TextFormat f;
    f.letterSpacing = spacing;
    tf.setTextFormat(f);
}

// Sets a card's name in the field's own size, or smaller until it fits the field's width.
void fitName(rt::TextField& tf, const std::string& name) {
    rt::TextFormat f = tf.defaultTextFormat();
    const int size = f.size.value_or(16);
    tf.setText(name);
    const double room = tf.boxWidth() - 2 * rt::TextField::kGutter;
    // Each pass sets s - 1, so a 16-point name is tried at 15, 14 and so on down to 11, where the
    // loop stops even if the text is still too wide.
    for (int s = size; s > kSmallestNameSize && tf.textWidth() > room; --s) {
        rt::TextFormat smaller;
        smaller.size = s - 1;
        tf.setTextFormat(smaller);
    }
}
}  // namespace

void CategolyMenu::registerArt() {
    rt::ClipLibrary::registerClass<CategolyMenu>(ASSET);
}

std::shared_ptr<CategolyMenu> CategolyMenu::create() {
    return rt::ClipLibrary::current()->make<CategolyMenu>(ASSET);
}

CategolyMenu::CategolyMenu(const rt::ClipInit& init) : BaseMovieClipClass(init, "CategolyMenu") {
    main = Main::getInstance();
    if (main) savedata = main->savedata.get();
    stop();
    setMouseEnabled(false);
    clip("midashiMC")->setMouseEnabled(false);
    clip("midashiMC")->setMouseChildren(false);
    clip("propertiesMC")->setMouseEnabled(false);
    clip("propertiesMC")->setMouseChildren(false);
    clip("next_btn")->setMouseChildren(false);
    clip("prev_btn")->setMouseChildren(false);
    _container = clip("_container");
    _container->setMouseEnabled(false);
    for (int i = 1; i <= BUTTONS; ++i) {
        auto btn = patternButton(i);
        btn->stop();
        btn->setMouseChildren(false);
        auto box = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(btn->child("imgContainer"));
        // One bitmap per button is placed here once, replacing whatever the clip held in its image
        // box; redraws then only swap the picture inside it. Index 0 stays null because buttons
        // count from 1.
        categolyMenuImgs[i] = std::make_shared<rt::Bitmap>(nullptr, Main::BITMAP_SMOOTHING);
        if (box) {
            box->removeChildren();
            box->addChild(categolyMenuImgs[i]);
        }
    }
    _container->setMask(child("_masker"));
}

CategolyMenu::~CategolyMenu() = default;

std::shared_ptr<rt::MovieClip> CategolyMenu::patternButton(int i) const {
    return _container ? _container->clip("pattern_btn" + std::to_string(i))
                      : clip("_container.pattern_btn" + std::to_string(i));
}

void CategolyMenu::_start(int categoly) {
    startFlg = 1;
    categolyMenuCloseFlg = 0;  // a close asked while it was closed (a second cancel tap) is void
    pageFlg = 4;
    // 0 differs from any state pageFlg takes, so the first step after opening draws the page
    // number and the arrow states.
    memento_btnFlg = 0;
    pageNo = 1;
    gotoAndStop(1);
    loadCategoly = categoly;
    setSentakuchu(0);
    // setSentakuchu returns early when the same category is reopened with nothing selected, so
    // this redraw is what picks up unlocks made in the meantime.
    _reload();
    addEvents();
    categolyPatternFlg = 0;
}

void CategolyMenu::_stop() {
    startFlg = 0;
    categolyMenuCloseFlg = 0;
    removeEvents();
}

void CategolyMenu::setSentakuchu(int no) {
    // The category is part of the comparison: pattern 3 of one category and pattern 3 of another
    // need different panels.
    if (no == memento_sentakuchu && loadCategoly == memento_categoly) return;
    memento_sentakuchu = no;
    memento_categoly = loadCategoly;
    _reload();
}

void CategolyMenu::_reload() {
    if (!main || !savedata || !main->pro) return;
    const Pro& pro = *main->pro;
    const bool special = loadCategoly == Pro::CATEGOLY_SPECIAL;
    clip("midashiMC")->gotoAndStop(loadCategoly);
    for (int i = 1; i <= BUTTONS; ++i)
        kaihouArray[i] = special ? 1 : (savedata->getObjectKaihouFlg(loadCategoly, i) != 0 ? 1 : 0);
    const FieldObjectMasta* masta = pro.getFieldObjectMasta(loadCategoly);
    // Without master data the count is 0, so each button is hidden and nothing counts as selected;
    // that keeps the later uses of `masta` away from null.
    MAX_PATTERN = masta ? masta->MAX_PATTERN : 0;
    // With four buttons to a page, patterns 13 to 16 need a fourth page; 12 or fewer give three,
    // even if the last ones are empty.
    PAGE_MAX = MAX_PATTERN > 12 ? 4 : 3;

    for (int i = 1; i <= BUTTONS; ++i) {
        auto btn = patternButton(i);
        btn->clip("ticketMC")->setVisible(special);
        btn->clip("moneyIcon")->setVisible(!special);
        auto& img = *categolyMenuImgs[i];
        auto cost = btn->textField("cost_txt");
        if (i > MAX_PATTERN) {
            btn->setVisible(false);
            img.setBitmapData(nullptr);
            cost->setHtmlText("----");
            btn->textField("name_txt")->setText("");
            btn->clip("usingMC")->setVisible(false);
            continue;
        }
        btn->setVisible(true);
        auto pic = main->bitmapDataMaster ? main->bitmapDataMaster->getObjThumbnail(loadCategoly, i) : nullptr;
        img.setBitmapData(pic);
        img.setSmoothing(Main::BITMAP_SMOOTHING);
        if (pic) {
            // Puts the picture's centre on the box's origin: an 80 by 60 thumbnail goes to (-40,
            // -30).
            img.setX(-pic->width() / 2.0);
            img.setY(-pic->height() / 2.0);
        }
        const double price = masta->getObjectCost(i);
        // The name under the thumbnail, fitted to the card.
        fitName(*btn->textField("name_txt"), masta->getObjectName(i));
        if (kaihouArray[i] == 0) {
            img.setColorTransform(kDark);
            cost->setHtmlText(special ? "×" + std::to_string(static_cast<long long>(price)) : "-----");
        } else {
            img.setColorTransform(kNeutral);
            cost->setHtmlText(special ? "×" + std::to_string(static_cast<long long>(price))
                                      : pro.getMoneyString(price, true));
        }
        btn->clip("usingMC")->setVisible(special && usingData[i] != 0);
    }
    for (int i = 1; i <= BUTTONS; ++i) patternButton(i)->clip("selectingMC")->setVisible(i == memento_sentakuchu);

    auto props = clip("propertiesMC");
    const int sel = memento_sentakuchu;
    const bool hasSel = sel >= 1 && sel <= MAX_PATTERN;
    // Frame 1 of the panel is used with the icon and gain text and frame 2 with the unlock
    // condition, so the frame is chosen before the children are touched.
    auto frameOne = [&](int icon) {
        props->gotoAndStop(1);
        props->clip("statusICON")->gotoAndStop(icon);
        props->textField("spec_txt")->setHtmlText("");
    };
    auto showSize = [&](int pattern) {
        auto sihyo = props->clip("sihyoMC");
        sihyo->gotoAndStop(masta->getObjectSizeX(pattern));
        sihyo->setVisible(true);
    };
    auto setName = [&](const std::string& name) {
        auto tf = props->textField("name_txt");
        tf->setText(name);
        spaced(*tf, -3);
    };
    if (special) {
        frameOne(4);
        if (hasSel) {
            setName(masta->getObjectName(sel));
            showSize(sel);
        } else {
            props->clip("sihyoMC")->setVisible(false);
            setName("------");
        }
    } else if (hasSel && kaihouArray[sel] == 1) {
        // Gains are quoted for level 1 with a cell bonus of 0, as a catalogue entry has no cell to
        // take one from; houses and shops still include the mission bonus.
        std::string gain;
        int icon = loadCategoly;
        if (loadCategoly == Pro::CATEGOLY_HOUSE) {
            gain = Pro::getAboutStringJP(
                       pro.calcObjectJinkouPerfomance(loadCategoly, sel, 1, savedata->MISSION_JINKOU_BONUS, 0)) +
                   Pro::JINKOU_HTMLTEXT;
        } else if (loadCategoly == Pro::CATEGOLY_SHOP) {
            gain = pro.getMoneyString(
                pro.calcObjectPerformance(loadCategoly, sel, 1, savedata->MISSION_ZEISHU_BONUS, 0), true);
        } else {
            gain = MyUtil::numberFormat(pro.calcObjectPopular(loadCategoly, sel, 1, 0)) + Pro::PT_HTMLTEXT;
        }
        frameOne(icon);
        setName(masta->getObjectName(sel));
        auto spec = props->textField("spec_txt");
        spec->setHtmlText(std::string(PERFIVE_TXT) + "+" + gain);
        spaced(*spec, -1);
        showSize(sel);
    } else if (hasSel) {
        props->gotoAndStop(2);
        const int prev = sel - 1;
        // A locked pattern names its condition only when the one before it is unlocked: with
        // pattern 4 unlocked and built once, pattern 5 shows 1/2. Pattern 1, or one behind another
        // locked pattern, keeps the question marks.
        std::string joken = "????";
        if (prev >= 1 && savedata->getObjectKaihouFlg(loadCategoly, prev) != 0)
            joken = masta->getObjectName(prev) + "を2つ建てる(" +
                    std::to_string(savedata->getBuildCounts(loadCategoly, prev)) + "/2)";
        props->textField("joken_txt")->setText(joken);
    } else {
        frameOne(loadCategoly);
        props->clip("sihyoMC")->setVisible(false);
        setName("------");
    }
    // A full redraw satisfies a pending request; the early return at the top leaves the request
    // standing.
    updateFlg = 0;
}

// Works on the pattern count and unlock marks stored by `_reload`, and counts in gems for the
// special category and in money for the others. With 1000 money and 300 pending, a cost of 700
// passes and 701 does not.
void CategolyMenu::enoughcheck(double totalSettiCost, double totalSettiTicket) {
    if (loadCategoly == 0 || !savedata || !main || !main->pro) return;
    const FieldObjectMasta* masta = main->pro->getFieldObjectMasta(loadCategoly);
    if (!masta) return;
    const double left =
        loadCategoly == Pro::CATEGOLY_SPECIAL ? savedata->gem() - totalSettiTicket : savedata->money() - totalSettiCost;
    for (int i = 1; i <= BUTTONS; ++i) {
        if (i > MAX_PATTERN || kaihouArray[i] == 0)
            enough[i] = 0;
        else
            enough[i] = left >= masta->getObjectCost(i) ? 1 : 0;
        // Frame 1 is affordable, 3 is locked, and 2 covers both too expensive and numbers past the
        // last pattern.
        const int frame = enough[i] == 1 ? 1 : (i <= MAX_PATTERN && kaihouArray[i] == 0 ? 3 : 2);
        patternButton(i)->gotoAndStop(frame);
    }
}

void CategolyMenu::play_loop() {
    if (startFlg == 0 || categolyMenuCloseFlg != 0) return;
    // pageFlg is 1 while sliding forward, 2 after arriving, 3 while sliding back and 4 after
    // arriving. pageNo changes on arrival, so a second tap on the same arrow during a slide aims
    // at the same page instead of skipping one.
    if (pageFlg == 1) {
        nextFrame();
        if (currentFrame() >= stopFrame) {
            pageFlg = 2;
            ++pageNo;
            stop();
        }
    } else if (pageFlg == 3) {
        prevFrame();
        if (currentFrame() <= stopFrame) {
            pageFlg = 4;
            --pageNo;
            stop();
        }
    }
    if (pageFlg != memento_btnFlg) {
        memento_btnFlg = pageFlg;
        clip("prev_btn")->gotoAndStop(pageNo <= 1 ? 2 : 1);
        clip("next_btn")->gotoAndStop(pageNo >= PAGE_MAX ? 2 : 1);
        textField("midashiMC.page_txt")->setText(std::to_string(pageNo) + "/" + std::to_string(PAGE_MAX));
    }
    if (updateFlg == 1) _reload();
}

void CategolyMenu::_nextBtn() {
    auto* sm = main ? main->soundMaster.get() : nullptr;
    if (pageNo >= PAGE_MAX) {
        if (sm) sm->playSE(SoundMaster::SE_CANCEL_SUB);
        return;
    }
    if (sm) sm->playSE(SoundMaster::SE_CLICK_SUB);
    pageFlg = 1;
    stopFrame = frameOfLabel("page" + std::to_string(pageNo + 1));
}

void CategolyMenu::_prevBtn() {
    auto* sm = main ? main->soundMaster.get() : nullptr;
    if (pageNo <= 1) {
        if (sm) sm->playSE(SoundMaster::SE_CANCEL_SUB);
        return;
    }
    if (sm) sm->playSE(SoundMaster::SE_CLICK_SUB);
    pageFlg = 3;
    stopFrame = frameOfLabel("page" + std::to_string(pageNo - 1));
}

void CategolyMenu::_patternBtn(int no) {
    // The first tap wins: until the owner resets the flag, later taps are dropped without a sound.
    if (categolyPatternFlg != 0) return;
    if (main && main->soundMaster) main->soundMaster->playSE(SoundMaster::SE_CLICK_SUB);
    categolyPatternFlg = no;
}

void CategolyMenu::addEvents() {
    if (!main || !main->myClickManager) return;
    auto& cm = *main->myClickManager;
    auto token = life_.token();
    cm.addEventListener(
        clip("next_btn"), [this](rt::MouseEvent&) { _nextBtn(); }, token);
    cm.addEventListener(
        clip("prev_btn"), [this](rt::MouseEvent&) { _prevBtn(); }, token);
    for (int i = 1; i <= BUTTONS; ++i) {
        auto btn = patternButton(i);
        // The pattern buttons share one handler body, which finds the pattern number through the
        // key stored for the tapped button.
        cm.addEventListener(
            btn, [this, &cm](rt::MouseEvent& e) { _patternBtn(cm.getKey(e)); }, token);
        cm.setKey(btn, i);
    }
}

void CategolyMenu::removeEvents() {
    if (!main || !main->myClickManager) return;
    auto& cm = *main->myClickManager;
    cm.removeEventListener(clip("next_btn").get());
    cm.removeEventListener(clip("prev_btn").get());
    for (int i = 1; i <= BUTTONS; ++i) cm.removeEventListener(patternButton(i).get());
}

void CategolyMenu::_remove() {
    removeEvents();
    for (auto& img : categolyMenuImgs)
        if (img) img->setBitmapData(nullptr);
}

}  // namespace city

/*
 * Turns a category and pattern pair into a finished notice. The constructor prepares the message
 * template and an empty bitmap once; each _start then looks up the name and thumbnail of the kind
 * and refills both around the base class's opening steps. No frame step or closing is defined
 * here, as those come from the base class.
 */
#include "menus/Get_pop.h"

#include "app/Main.h"
#include "app/TextReplace.h"
#include "app/Utility.h"
#include "field/BitmapDataMaster.h"
#include "rules/FieldObjectMasta.h"
#include "rules/Pro.h"
#include "runtime/Bitmap.h"
#include "runtime/ClipLibrary.h"
#include "runtime/TextField.h"

namespace city {

namespace {
// Content and share button y in the dialog's units: with the ad below, and without it.
constexpr double kContentYAd = -255, kContentYNoAd = -70;
}  // namespace

std::shared_ptr<Get_pop> Get_pop::create() {
    return rt::ClipLibrary::current()->make<Get_pop>(ASSET);
}

Get_pop::Get_pop(const rt::ClipInit& init) : ShareNotice_pop(init, "Get_pop", "naiyouMC", false) {
    auto in = _dialog->clip("_in");
    in->stop();
    auto naiyou = in->clip("naiyouMC");
    Utility::toEnabled(*naiyou);
    renameRp = std::make_unique<TextReplace>(naiyou->textField("target_txt"));
    auto holder = naiyou->clip("imgContainer");
    Utility::removeChildAll(*holder);
    // Made once without a picture and kept in the holder, so each opening swaps the data instead
    // of adding another child.
    imgBmp = std::make_shared<rt::Bitmap>(nullptr, Main::BITMAP_SMOOTHING);
    holder->addChild(imgBmp);
}

Get_pop::~Get_pop() = default;

void Get_pop::_start(int categoly_, int pattern_) {
    beginStart();
    categoly = categoly_;
    pattern = pattern_;

    // Stays empty when no table is found; the notice then opens with a blank name.
    std::string name;
    if (main && main->pro) {
        if (const FieldObjectMasta* table = main->pro->getFieldObjectMasta(categoly))
            name = table->getObjectName(pattern);
    }
    renameRp->replace({{"CAT", Pro::getCategolyName(categoly)}, {"NNN", name}});
    tw_string = name + "をゲットしました！";
    BitmapDataMaster::Picture picture;
    if (main && main->bitmapDataMaster) picture = main->bitmapDataMaster->getObjThumbnail(categoly, pattern);
    imgBmp->setBitmapData(picture);
    // Puts the centre of the picture on the holder's origin: 45 by 40 goes to -22.5, -20.
    if (picture) {
        imgBmp->setX(-picture->width() / 2.0);
        imgBmp->setY(-picture->height() / 2.0);
    }

    playOpening();
    const double y = sinsaCheck ? kContentYAd : kContentYNoAd;
    layOutForAd(y, y);
}

}  // namespace city

#include "services/MyShare.h"

namespace city {

// No share-sheet extension exists on this build's platforms yet.
MyShare::MyShare() : SystemBaseClass("MyShare", false) {
    isSupportedPlatform = false;
}

void MyShare::shareStrImage(const std::string& msg, std::shared_ptr<rt::BitmapData> img, const std::string& url) {
    (void)msg;
    (void)img;
    (void)url;
    if (!isSupportedPlatform) logInfo("shareStrImage() @ この端末はサポートされていません。");
}

}  // namespace city

#include "services/MyTenjin.h"

#include "frameloft/utility/Device.h"

namespace city {

MyTenjin::MyTenjin() : SystemBaseClass("MyTenjin", false) {}

void MyTenjin::updatePostbackConversionValue() {
    if (!Device::isIos()) return;
    const int value = getFromDB("conversionValue", 0).toInt();
    if (value >= 63) return;
    setForDB("conversionValue", value + 1);
}

void MyTenjin::setOptInOut(bool optIn) {
    optIn_ = optIn;
    if (serverEnabled_) started_ = true;
}

void MyTenjin::onActivate() {
    SystemBaseClass::onActivate();
}

void MyTenjin::onDeactivate() {
    SystemBaseClass::onDeactivate();
}

}  // namespace city

#include "services/MyAnalytics.h"

namespace city {

MyAnalytics::MyAnalytics() : SystemBaseClass("MyAnalytics", false) {
    queue_ = getFromDB("System.SendWaitingEvents", rt::Value::array());
    if (!queue_.isArray()) queue_ = rt::Value::array();
}

void MyAnalytics::onActivate() {
    SystemBaseClass::onActivate();
}

void MyAnalytics::onDeactivate() {
    SystemBaseClass::onDeactivate();
    setForDB("System.SendWaitingEvents", queue_, true);
}

}  // namespace city

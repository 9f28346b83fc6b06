/*
 * Holds an event's name and kind and converts both to and from the compact text of the stored
 * queue. The constructor derives the short name, `toString` puts the kind's marker in front, and
 * `createFrom` reads the marker to choose the kind again. Stage-Total-012-Begin is stored as
 * #T012B and comes back in full.
 */
#include "services/MyAnalyticsEvent.h"

namespace city {

namespace {

std::string replaceFirst(std::string text, const std::string& search, const std::string& replace) {
    if (auto at = text.find(search); at != std::string::npos) text.replace(at, search.size(), replace);
    return text;
}

}  // namespace

MyAnalyticsEvent::MyAnalyticsEvent(std::string name, bool unique, bool stage)
    : eventName(std::move(name)), isUnique(unique), isStageEvent(stage) {
    shortName = isStageEvent ? shortStageName(eventName) : eventName;
}

std::string MyAnalyticsEvent::shortStageName(const std::string& name) {
    std::string s = replaceFirst(name, "Stage-First-", "F");
    s = replaceFirst(s, "Stage-Total-", "T");
    s = replaceFirst(s, "-Begin", "B");
    return replaceFirst(s, "-Clear", "C");
}

std::string MyAnalyticsEvent::restoreStageName(const std::string& shortName) {
    if (shortName.find("Stage-") != std::string::npos) return shortName;
    // F007B becomes Stage-First-007B, then Stage-First-007-Begin. The search is case-sensitive, so
    // the lowercase letters of the inserted words are not taken for the later "T", "B" or "C".
    std::string s = replaceFirst(shortName, "F", "Stage-First-");
    s = replaceFirst(s, "T", "Stage-Total-");
    s = replaceFirst(s, "B", "-Begin");
    return replaceFirst(s, "C", "-Clear");
}

MyAnalyticsEvent MyAnalyticsEvent::createFrom(const std::string& text) {
    if (text.find('*') != std::string::npos) return MyAnalyticsEvent(replaceFirst(text, "*", ""), true);
    if (text.find('#') != std::string::npos) {
        // The short form passes the derivation unchanged; the full name is then restored from it.
        MyAnalyticsEvent e(replaceFirst(text, "#", ""), false, true);
        e.eventName = restoreStageName(e.shortName);
        return e;
    }
    return MyAnalyticsEvent(text, false);
}

std::string MyAnalyticsEvent::toString() const {
    if (isUnique) return "*" + eventName;
    if (isStageEvent) return "#" + shortName;
    return eventName;
}

std::string MyAnalyticsEvent::toLogString() const {
    if (isUnique) return eventName + "(Unique)";
    if (isStageEvent) return eventName + "(Stage)";
    return eventName;
}

}  // namespace city

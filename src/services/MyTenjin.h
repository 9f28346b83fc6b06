#pragma once
#include "app/SystemBaseClass.h"

namespace city {

/// Attribution: starts once the app server has enabled it, opting out without consent.
class MyTenjin : public SystemBaseClass {
public:
    MyTenjin();
    /// On iOS, while the main store's "conversionValue" is below 63, reports it and stores it plus 1 (unflushed).
    void updatePostbackConversionValue();
    /// Records the consent answer; attribution starts once the server has enabled it.
    void setOptInOut(bool optIn);
    /// On Android connects again when started.
    void onActivate() override;
    /// Only clears the active flag.
    void onDeactivate() override;

    /// The consent answer last given.
    bool optIn() const { return optIn_; }

private:
    bool optIn_ = false;
    bool serverEnabled_ = false;
    bool started_ = false;
};

}  // namespace city

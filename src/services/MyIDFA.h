#pragma once
#include <string>

#include "app/SystemBaseClass.h"

namespace city {

/// Tracking authorisation: holds the advertising identifier once fetched.
class MyIDFA : public SystemBaseClass {
public:
    MyIDFA();
    /// The advertising identifier, empty until fetched.
    const std::string& idfa() const { return idfa_; }

private:
    std::string idfa_;
};

}  // namespace city

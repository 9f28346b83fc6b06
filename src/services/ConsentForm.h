#pragma once

namespace city {

/// A loaded consent form; `show` presents the form the native side loaded last.
class ConsentForm {
public:
    /// Shows the form (its end comes as a dismissal event of the wrapper).
    void show();
};

}  // namespace city

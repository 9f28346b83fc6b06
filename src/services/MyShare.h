#pragma once
#include <memory>
#include <string>

#include "app/SystemBaseClass.h"
#include "runtime/BitmapData.h"

namespace city {

/// The share-sheet service. The share sheet is a native service of the devices; on a device
/// without it the service only logs that it is not supported and pauses nothing.
class MyShare : public SystemBaseClass {
public:
    MyShare();
    /// Shares a text with an optional picture and link: pauses the application around the share sheet.
    void shareStrImage(const std::string& msg, std::shared_ptr<rt::BitmapData> img = nullptr,
                       const std::string& url = "");
};

}  // namespace city

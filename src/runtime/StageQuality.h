#pragma once
#include <string>

namespace rt {

/// Rendering quality of the stage: vector anti-aliasing and the filter used for smoothed bitmaps.
enum class StageQuality { Low, Medium, High, Best };

/// "low", "medium", "high" or "best".
inline const char* stageQualityName(StageQuality q) {
    switch (q) {
        case StageQuality::Low:
            return "low";
        case StageQuality::Medium:
            return "medium";
        case StageQuality::High:
            return "high";
        case StageQuality::Best:
            return "best";
    }
    return "high";
}

}  // namespace rt

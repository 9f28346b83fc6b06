#pragma once

namespace city {

/// Store types that the attribution wrapper can pass on.
class TenjinAppStoreType {
public:
    static constexpr const char* UNSPECIFIED = "unspecified";
    static constexpr const char* GOOGLEPLAY = "googleplay";
    static constexpr const char* AMAZON = "amazon";
    static constexpr const char* OTHER = "other";
};

}  // namespace city

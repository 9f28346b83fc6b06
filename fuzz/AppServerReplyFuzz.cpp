// libFuzzer target: replies of the app server. The form reply of the save transfer (name=value pairs,
// percent-encoded, "+" kept for Base64) and the ad-unit id variables (URL-encoded, "+" a space) decode
// without fault, and what decoded reads back the same after an encoding.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "ads/AppLovinMax.h"
#include "frameloft/utility/Str.h"
#include "runtime/HttpForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);

    // The form reply, decoded as the transfer's client decodes it.
    const auto fields = rt::HttpForm::parse(city::Str::trim(body));
    rt::HttpForm form;
    for (const auto& [name, value] : fields) form.add(name, value);
    if (rt::HttpForm::parse(form.encode()) != fields) fuzzsupport::fail();

    // The mediation variables.
    std::map<std::string, std::string> vars;
    if (city::AppLovinMax::decodeVariables(body, vars)) {
        std::string text;
        for (const auto& [name, value] : vars)
            text += (text.empty() ? "" : "&") + rt::HttpForm::percentEncode(name) + "=" +
                    rt::HttpForm::percentEncode(value);
        std::map<std::string, std::string> again;
        if (!city::AppLovinMax::decodeVariables(text, again) || again != vars) fuzzsupport::fail();
    }
    return 0;
}

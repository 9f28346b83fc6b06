// Fuzzes the rich-text markup reader: any input parses, and the stable form reads back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/HtmlText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    rt::TextFormat base = rt::TextFormat::defaults();
    base.font = "IPAGothic";
    const rt::TextRuns runs = rt::HtmlText::parse(in, base);
    const std::string html = rt::HtmlText::write(runs, base);
    const rt::TextRuns again = rt::HtmlText::parse(html, base);
    if (rt::HtmlText::textOf(again) != rt::HtmlText::textOf(runs)) std::abort();
    if (rt::HtmlText::write(again, base) != html) std::abort();
    return 0;
}

/*
 * Checks the lookup from machine identifier to model name, and the notch and island answers
 * derived from that name. A second, unrelated test pins some of the colour constants to their
 * hexadecimal text.
 */
#include <gtest/gtest.h>

#include "app/TextColor.h"
#include "frameloft/utility/IosHardware.h"

using city::IosHardware;

TEST(IosHardware, MachineIdentifiersToModels) {
    struct Case {
        const char* id;
        const char* model;
        bool notch;
        bool island;
    };
    // Several identifiers may share a model, as the two iphone_x rows do. An identifier that isn't
    // found, the empty one included, gives "unknown", which has neither notch nor island.
    const Case cases[] = {
        {"iPhone15,2", "iphone_14_pro", true, true},
        {"iPhone16,2", "iphone_15_pro_max", false, true},
        {"iPhone10,3", "iphone_x", true, false},
        {"iPhone10,6", "iphone_x", true, false},
        {"iPhone14,6", "iphone_se_3rd", false, false},
        {"iPhone3,1", "iphone_4", false, false},
        {"iPad14,5", "ipad_pro_12.9_6th", false, false},
        {"iPad7,3", "ipad_pro_10.5_1st", false, false},
        {"iPad6,4", "ipad_pro_9.7_1st", false, false},
        {"iPad13,19", "ipad_10th", false, false},
        {"iPad1,1", "ipad_1st", false, false},
        {"iPhone17,1", "unknown", false, false},  // newer than the table
        {"iphone15,2", "unknown", false, false},  // case-sensitive
        {"", "unknown", false, false},
    };
    for (const Case& c : cases) {
        const std::string model = IosHardware::find(c.id);
        EXPECT_EQ(model, c.model) << c.id;
        // The feature queries take the model name that find() returned, not the identifier.
        EXPECT_EQ(IosHardware::hasNotch(model), c.notch) << c.id;
        EXPECT_EQ(IosHardware::hasDynamicIsland(model), c.island) << c.id;
    }
}

TEST(TextColor, NamesFollowTheCssTable) {
    EXPECT_STREQ(city::TextColor::GREEN, "#008000");
    EXPECT_STREQ(city::TextColor::LIME, "#00FF00");
    EXPECT_STREQ(city::TextColor::LIGHTGREY, "#D3D3D3");
    EXPECT_STREQ(city::TextColor::SKYBLUE, "#87CEEB");
    EXPECT_STREQ(city::TextColor::AQUA, city::TextColor::CYAN);
}

/*
 * Checks how previewItemsFromJson turns a JSON array into PreviewItem values. Keys it knows are
 * read, and a key left out keeps the default of a plain PreviewItem. A bad input makes the call
 * return nothing and writes a message into the error string; the message gives the 1-based item
 * number and the offending keys or type.
 */
#include "render/PreviewSource.h"

#include <gtest/gtest.h>

using namespace cross;

TEST(PreviewItemsJson, KnownFieldsAreReadAndEverythingElseIsNamed) {
    QString error;
    const auto items = previewItemsFromJson(
        R"([{"nameint": 139, "inmodeint": 13, "showlab_1": 32}, {"datastring": "Fermé"}])", &error);
    ASSERT_TRUE(items) << error.toStdString();
    ASSERT_EQ(items->size(), 2);
    EXPECT_EQ(items->at(0).inmodeint, 13);
    EXPECT_EQ(items->at(0).inspeed, PreviewItem{}.inspeed);
    EXPECT_EQ(items->at(1).datastring, QStringLiteral("Fermé"));

    struct Case {
        const char* json;
        const char* named;
    };
    const Case bad[] = {
        {R"([{"nameint": 141}, {"inmode": 3, "speed": 1}])",
         R"(item 2: unknown keys "inmode", "speed")"},
        {R"([{"inspeed": "fast"}])", R"(item 1: "inspeed" must be a whole number)"},
        {R"([{"inspeed": 1.5}])", R"(item 1: "inspeed" must be a whole number)"},
        {R"([{"datastring": 3}])", R"(item 1: "datastring" must be a string)"},
        {R"([3])", "item 1: is not an object"},
    };
    // Each bad input must fail and give exactly its message.
    for (const Case& c : bad) {
        QString why;
        EXPECT_FALSE(previewItemsFromJson(c.json, &why)) << c.json;
        EXPECT_EQ(why, QString::fromUtf8(c.named)) << c.json;
    }
}

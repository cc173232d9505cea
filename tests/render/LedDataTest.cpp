// Bitmaps read back from disk and turned into LED bytes.
#include "render/LedData.h"
#include "support/TempDataFolder.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace cross;
using crosstest::TempDataFolder;

namespace {
// Saves the image as a BMP and encodes that file; a failure is recorded against the test and
// yields an empty array.
QByteArray encodeSaved(const TempDataFolder& dir, const QImage& img, const char* name) {
    const QString path = dir.path(QString::fromLatin1(name));
    EXPECT_TRUE(img.save(path, "BMP"));
    QString error;
    const auto data = BitmapToLedData(path, &error);
    EXPECT_TRUE(data.has_value()) << error.toStdString();
    return data.value_or(QByteArray());
}
QImage blank(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 0));
    return img;
}
} // namespace

TEST(BitmapToLedData, BitOrderStripsAndCountByte) {
    TempDataFolder dir;
    QImage img = blank(48, 16);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(9, 2, qRgb(255, 255, 255));
    const QByteArray d = encodeSaved(dir, img, "a.bmp");
    // 1 count byte plus 48 x 16 / 8 = 96 data bytes.
    ASSERT_EQ(d.size(), 97);
    EXPECT_EQ(uint8_t(d[0]), 1);
    EXPECT_EQ(uint8_t(d[1]), 0x80);
    // Data runs in strips eight columns wide, 16 row bytes each, leftmost pixel in the top bit:
    // (9, 2) is strip 1, byte 1 + 16 + 2 = 19, bit 0x40.
    EXPECT_EQ(uint8_t(d[19]), 0x40);
    EXPECT_EQ(d.count('\0'), 94);

    struct Size {
        int w, h, count, length;
    };
    // The count is whole screens, width / 48 at 16 rows and width / 72 at 24 rows; columns past
    // the last full strip are dropped, so 52 wide still gives 97 bytes and 7 wide only the count
    // byte.
    for (const Size s : {Size{96, 16, 2, 193}, Size{72, 24, 1, 217}, Size{1104, 16, 23, 2209},
                         Size{1080, 24, 15, 3241}, Size{7, 16, 0, 1}, Size{52, 16, 1, 97}}) {
        const QByteArray e = encodeSaved(dir, blank(s.w, s.h), "s.bmp");
        EXPECT_EQ(e.size(), s.length) << s.w << "x" << s.h;
        EXPECT_EQ(uint8_t(e[0]), s.count) << s.w << "x" << s.h;
    }
}

TEST(BitmapToLedData, RedThresholdWhateverGreenAndBlueAlsoThroughAPalette) {
    TempDataFolder dir;
    QImage img = blank(48, 16);
    img.setPixel(0, 0, qRgb(159, 255, 255));
    img.setPixel(1, 0, qRgb(160, 0, 0));
    img.setPixel(2, 0, qRgb(0, 255, 0));
    img.setPixel(3, 0, qRgb(255, 255, 0));
    // Only red at 160 or more lights a pixel, so columns 1 and 3 set 0x40 and 0x10.
    EXPECT_EQ(uint8_t(encodeSaved(dir, img, "rgb.bmp")[1]), 0x50);

    QImage pal(48, 16, QImage::Format_Indexed8);
    pal.setColorTable({qRgb(0, 0, 0), qRgb(159, 0, 0), qRgb(160, 0, 0)});
    pal.fill(0);
    pal.setPixel(0, 5, 1);
    pal.setPixel(7, 5, 2);
    const QByteArray d = encodeSaved(dir, pal, "pal.bmp");
    // Palette entry 2 (red 160) at column 7 of row 5 lights bit 0x01 of that row byte; entry 1
    // (red 159) at column 0 does not.
    EXPECT_EQ(uint8_t(d[1 + 5]), 0x01);
}

TEST(BitmapToLedData, UnreadableFileIsAnErrorNamingIt) {
    TempDataFolder dir;
    dir.write("broken.bmp", "not a picture");
    for (const QString& path : {dir.path("missing.bmp"), dir.path("broken.bmp")}) {
        QString error;
        EXPECT_FALSE(BitmapToLedData(path, &error).has_value());
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
    }
}

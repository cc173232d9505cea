#include "brightness/BrightnessSettings.h"
#include "schedules/OpeningHours.h"
#include "schedules/SpecialDays.h"
#include "settings/IniFile.h"
#include "settings/TimeAndBrightnessKeys.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace cross;

// The history window saves the settings object in one go: hours without
// leading zeros, "2013-01-01" dates and "00A" special-day times. The windows
// read those keys back and must still build strings of the right length.
TEST(SettingsObjectValues, WindowsReadWhatTheSettingsObjectWrites) {
    crosstest::TempDataFolder dir;
    const QString path = dir.path("tiaoping.ini");
    TimeAndBrightnessKeys options;
    options.Ftimenonstop.fill(false);
    options.Ftimenonstop[6] = true;
    options.FtimeNormalCheck = true;
    options.FtimeNormalStarttm = 5;
    ASSERT_TRUE(options.SaveToFile(path));
    ASSERT_EQ(IniDocument::load(path).readString("time", "starth1.1"), "9");

    const OpeningHours hours = OpeningHours::FormShow(IniDocument::load(path));
    EXPECT_EQ(hours.Timeness().left(16), "0900120014001800");
    EXPECT_EQ(hours.Timeness().right(16), "0000235923590000");
    EXPECT_EQ(hours.TimeStop(), "1800");
    EXPECT_EQ(hours.TimeStart(), "0905");
    EXPECT_EQ(hours.CurrentTimeString().size(), kTimeStringLength);

    SpecialDays special;
    const QDateTime now(QDate(2026, 12, 12), QTime(9, 0));
    ASSERT_TRUE(special.FormShow(IniDocument::load(path), now).ok);
    EXPECT_EQ(special.DutyData(), QByteArray("202612120000").repeated(6));
    EXPECT_EQ(special.CurrentTimeString(),
              QString("12-12-2026").repeated(6) + QString("00").repeated(12) + "000");

    // The settings object's brightness defaults (manual, normal) are valid.
    EXPECT_EQ(readBrightness(IniDocument::load(path), ProgramKind::Normal).index(), 2);
    EXPECT_EQ(readBrightness(IniDocument::load(path), ProgramKind::Duty).index(), 2);
}

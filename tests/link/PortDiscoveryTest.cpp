/*
 * Tests how the sign's port is chosen and remembered, and how the folder of known displays is
 * managed. PortSelection turns a port number, a manual mode and an optional device path into a
 * device name. Discovery picks FTDI transmitters from a list of serial devices, or from a
 * sysfs-like tree. The known displays are one .ini file per serial in a Regedit folder, and they
 * are added, listed and removed by serial. Each test runs in its own TempDataFolder, so settings
 * written by discovery and display files land there and not in real data.
 */
#include "link/PortDiscovery.h"
#include "link/KnownDisplays.h"
#include "link/PortSelection.h"
#include "link/Serial.h"
#include "settings/DataFolder.h"
#include "settings/IniFile.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace cross;

namespace {

// Builds an entry at /dev/<name> with the given vendor id and driver, leaving the last text field
// empty. A vendor of -1 stands for an unknown vendor.
SerialDeviceEntry device(const QString& name, int vendor, const QString& driver = QString()) {
    return {QStringLiteral("/dev/") + name, name, vendor, driver, QString()};
}

TEST(PortSelection, DeviceNameRules) {
    const struct {
        const char* name;
        int number;
        bool manual;
        const char* manualDevice;
        const char* discovered;
        const char* expected;
    } cases[] = {
        {"first port", 1, false, "", "", "/dev/ttyUSB0"},
        {"ninth port", 9, true, "", "", "/dev/ttyUSB8"},
        {"port ten has no device", 10, true, "", "", ""},
        {"port zero has no device", 0, false, "", "", ""},
        {"discovered device wins", 4, false, "", "/dev/ttyUSB14", "/dev/ttyUSB14"},
        {"manual mode ignores discovery", 4, true, "", "/dev/ttyUSB14", "/dev/ttyUSB3"},
        {"manual device path", 4, true, "/dev/pts/7", "/dev/ttyUSB14", "/dev/pts/7"},
        {"device path only in manual mode", 2, false, "/dev/pts/7", "", "/dev/ttyUSB1"},
    };
    // Port n maps to /dev/ttyUSB(n-1) only for 1 to 9. A discovered name beats the number unless
    // manual mode is on. A manual device path counts only in manual mode.
    for (const auto& c : cases) {
        PortSelection s;
        s.portNumber = c.number;
        s.manualMode = c.manual;
        s.manualDevice = QString::fromLatin1(c.manualDevice);
        s.discoveredName = QString::fromLatin1(c.discovered);
        EXPECT_EQ(s.deviceName(), QString::fromLatin1(c.expected)) << c.name;
    }
}

TEST(PortDiscovery, TakesTheFirstFtdiAdapterByDeviceName) {
    crosstest::TempDataFolder data;
    const QList<SerialDeviceEntry> devices = {
        device("ttyUSB10", kFtdiVendorId),    device("ttyS0", -1),
        device("ttyACM0", 0x2341, "cdc_acm"), device("ttyUSB2", -1, "ftdi_sio"),
        device("ttyUSB1", 0x10C4, "cp210x"),
    };
    // Two entries qualify: ttyUSB10 by the FTDI vendor id, and ttyUSB2 by its ftdi_sio driver with
    // no known vendor. The cp210x and cdc_acm devices are left out. ttyUSB2 comes first, so the
    // order is by device number, not by text, which would put ttyUSB10 first.
    const auto found = Transmitters(devices);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].name, "ttyUSB2");
    EXPECT_EQ(found[1].name, "ttyUSB10");

    PortSelection s = PortSelection::fromSettings();
    // The first transmitter wins: ttyUSB2 becomes port 3 (number plus one), and that number is
    // written to the settings file as commport.
    ASSERT_TRUE(DiscoverSignPort(s, devices));
    EXPECT_EQ(s.portNumber, 3);
    EXPECT_EQ(s.deviceName(), "/dev/ttyUSB2");
    EXPECT_EQ(IniFile(DataFolder::settingsFile()).readInteger("system", "commport", 0), 3);
}

TEST(PortDiscovery, NothingFoundChangesNothing) {
    crosstest::TempDataFolder data;
    IniFile(DataFolder::settingsFile()).writeInteger("system", "commport", 5);
    PortSelection s = PortSelection::fromSettings();
    // A cp210x adapter does not count. With nothing found, the function returns false and leaves
    // the selection and the stored commport untouched.
    EXPECT_FALSE(DiscoverSignPort(s, {device("ttyS0", -1), device("ttyUSB0", 0x10C4)}));
    EXPECT_EQ(s.portNumber, 5);
    EXPECT_TRUE(s.discoveredName.isEmpty());
    EXPECT_EQ(IniFile(DataFolder::settingsFile()).readInteger("system", "commport", 0), 5);
}

TEST(PortDiscovery, ReadsTheDriverFromSysfs) {
    crosstest::TempDataFolder root;
    QDir().mkpath(root.path("bus/usb-serial/drivers/ftdi_sio"));
    QDir().mkpath(root.path("class/tty/ttyUSB0/device"));
    // The driver name is read from the device/driver symlink under the given root. A tty without
    // that link yields an empty string.
    QFile::link(root.path("bus/usb-serial/drivers/ftdi_sio"),
                root.path("class/tty/ttyUSB0/device/driver"));
    EXPECT_EQ(TtyDriver(root.path(), "ttyUSB0"), "ftdi_sio");
    EXPECT_EQ(TtyDriver(root.path(), "ttyUSB1"), "");
    // ttyUSBn maps to port n+1, so ttyUSB11 is port 12. Other device families have no port number.
    EXPECT_EQ(PortNumberOfDevice("ttyUSB0"), 1);
    EXPECT_EQ(PortNumberOfDevice("ttyUSB11"), 12);
    EXPECT_FALSE(PortNumberOfDevice("ttyACM0").has_value());
}

TEST(KnownDisplays, AreTheIniFilesOfTheRegeditFolder) {
    crosstest::TempDataFolder data;
    data.write("Regedit/LD010-0006.ini", "[system]\nusing=1\n");
    data.write("Regedit/GB312-3456.ini", "");
    data.write("Regedit/LD010-0006 copy.ini", "[system]\nusing=1\n");
    data.write("Regedit/notes.txt", "");
    QDir().mkpath(data.path("Regedit/HD112-0001.ini"));
    // Only regular .ini files count, so notes.txt and a directory named like an .ini are skipped.
    // The list is sorted by serial, and an empty file reads as not in use.
    const QList<KnownDisplay> known = RebuildKnownDisplays();
    ASSERT_EQ(known.size(), 3);
    EXPECT_EQ(known[0].serial, "GB312-3456");
    EXPECT_FALSE(known[0].Using);
    // A malformed name is listed, but never sent to.
    EXPECT_EQ(known[1].serial, "LD010-0006 copy");
    EXPECT_FALSE(known[1].usable);
    EXPECT_FALSE(known[1].problem().isEmpty());
    EXPECT_EQ(known[2].serial, "LD010-0006");
    EXPECT_TRUE(known[2].usable && known[2].Using);
    // ListKnownDisplays leaves out the malformed name, and a missing folder gives an empty list
    // rather than an error.
    EXPECT_EQ(ListKnownDisplays(), (QStringList{"GB312-3456", "LD010-0006"}));
    EXPECT_TRUE(ListKnownDisplays(data.path("missing")).isEmpty());

    // The using flag is written back to the display's file, so a rebuild sees it.
    EXPECT_TRUE(WriteUsing(known[0], true));
    EXPECT_TRUE(RebuildKnownDisplays()[0].Using);
}

TEST(KnownDisplays, AreAddedByTheirSerialAndRemoved) {
    crosstest::TempDataFolder data;
    QString error;
    // Wrong lengths, a path part, or a digit where a letter belongs are each refused before any
    // file is written.
    for (const char* bad : {"LD010-006", "LD0100006X", "../x0-0000", "L1010-0006"}) {
        EXPECT_EQ(AddKnownDisplay(bad).outcome, AddDisplayOutcome::BadFormat) << bad;
        EXPECT_FALSE(IsDisplaySerial(bad)) << bad;
    }
    ASSERT_EQ(AddKnownDisplay("HD112-0001").outcome, AddDisplayOutcome::Added);
    // A new display's file is created with using=0.
    EXPECT_EQ(data.read("Regedit/HD112-0001.ini"), "[system]\nusing=0\n");
    data.write("Regedit/odd name.ini", "");
    // Removal needs only a listed file, so even a malformed name can be removed. A serial with no
    // file fails.
    EXPECT_TRUE(RemoveKnownDisplay("odd name", &error));
    EXPECT_FALSE(RemoveKnownDisplay("GB312-3456", &error));
    EXPECT_EQ(ListKnownDisplays(), QStringList{"HD112-0001"});
}

} // namespace

namespace {

TEST(KnownDisplays, SerialNumberFormat) {
    const struct {
        const char* serial;
        bool format;
    } cases[] = {
        {"LD010-0006", true},   {"gb312-3456", false}, {"LD01-00006", false},
        {"LD010_0006", false},  {"L1010-0006", false}, {"LD010-000A", false},
        {"LD010-00066", false}, {"", false},           {"LDé10-0006", false},
    };
    // The format is two capital letters, three digits, a hyphen and four digits: exactly ten ASCII
    // characters.
    for (const auto& c : cases)
        EXPECT_EQ(IsDisplaySerial(QString::fromUtf8(c.serial)), c.format) << c.serial;
}

TEST(KnownDisplays, AddedBySerialAndForgotten) {
    crosstest::TempDataFolder data;
    const QString folder = KnownDisplaysFolder();
    EXPECT_EQ(folder, data.path("Regedit"));

    QString error;
    // AddKnownDisplay trims the text and upper-cases it before the format check, so input that
    // IsDisplaySerial refuses can still be added.
    const AddDisplayResult added = AddKnownDisplay("  hd112-0001 ", folder);
    EXPECT_EQ(added.outcome, AddDisplayOutcome::Added);
    EXPECT_EQ(added.serial, "HD112-0001");
    EXPECT_EQ(ListKnownDisplays(), QStringList{"HD112-0001"});
    EXPECT_EQ(IniDocument::load(data.path("Regedit/HD112-0001.ini")).readString("system", "using"),
              "0");

    data.write("Regedit/ld010-0006.ini", "");
    // The lower-case file already counts as this serial, so the known check ignores case.
    EXPECT_EQ(AddKnownDisplay("LD010-0006", folder).outcome, AddDisplayOutcome::AlreadyKnown);
    EXPECT_EQ(AddKnownDisplay("../LD010-0006", folder).outcome, AddDisplayOutcome::BadFormat);
    // A folder that cannot be made (a file is in the way).
    data.write("blocked", "");
    // WriteFailed is the outcome when the folder path is an existing file and the folder cannot be
    // created.
    EXPECT_EQ(AddKnownDisplay("LD010-0007", data.path("blocked")).outcome,
              AddDisplayOutcome::WriteFailed);

    // Only a listed display is removed; names never leave the folder.
    data.write("outside.ini", "");
    // The name is matched against the listed displays, not joined onto the folder path, so
    // outside.ini survives.
    EXPECT_FALSE(RemoveKnownDisplay("../outside", &error, folder));
    EXPECT_TRUE(QFile::exists(data.path("outside.ini")));
    EXPECT_FALSE(RemoveKnownDisplay("GB310-0001", &error, folder));
    EXPECT_TRUE(RemoveKnownDisplay("HD112-0001", &error, folder));
    // A file named in small letters is known (so not added again) but not usable.
    EXPECT_TRUE(ListKnownDisplays().isEmpty());
}

} // namespace

// The settings file reader: parsing, every lookup, and a write that must
// read back as written.
#include "FuzzSupport.h"

#include "settings/IniFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cross;
    IniDocument doc = IniDocument::fromBytes(crossfuzz::bytes(data, size));
    for (const QString& section : doc.sections())
        for (const QString& key : doc.keys(section)) {
            doc.readString(section, key);
            doc.readInteger(section, key, -1);
            doc.readBool(section, key, false);
        }
    // A change keeps everything else and reads back, also after a save and
    // a new parse, whatever the file held before.
    const QString sections[] = {QStringLiteral("bright"), QStringLiteral("Fuzz")};
    for (const QString& section : sections) {
        doc.writeString(section, QStringLiteral("bright"), QStringLiteral("3"));
        if (doc.readString(section, QStringLiteral("bright")) != QLatin1String("3"))
            std::abort();
        const IniDocument again = IniDocument::fromText(doc.text());
        if (again.readInteger(section, QStringLiteral("bright"), -1) != 3)
            std::abort();
    }
    return 0;
}

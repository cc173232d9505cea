// A translation file: the messages, the history's entry names, the yes/no
// captions.
#include "FuzzSupport.h"

#include "send/SendHistory.h"
#include "settings/IniFile.h"
#include "settings/Localization.h"
#include "settings/SettingsKeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cross;
    const IniDocument file = IniDocument::fromBytes(crossfuzz::bytes(data, size));
    // Messages from the previous input are cleared first, so lookups see only this file's texts.
    Messages::clear();
    Messages::loadFrom(file, file);
    // Every known key is looked up, those the input lacks included.
    for (const MessageKey& m : kMessageKeys)
        Messages::text(m.key);
    yesNoCaptions(Messages::text("YES_NO"));
    HistoryNamesOf(file);
    // Every key of the Translations section is read back.
    for (const QString& key : file.keys(QStringLiteral("Translations")))
        file.readString(QStringLiteral("Translations"), key);
    return 0;
}

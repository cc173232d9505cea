// A program file (an SQLite table): opened as the desktop program opens a
// saved program, its text bitmaps restored into a folder of the fuzzer.
#include "FuzzSupport.h"

#include "programs/ProgramFile.h"
#include "programs/ProgramModel.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cross;
    crossfuzz::resetDataFolder();
    const QString file =
        crossfuzz::writeInput(QStringLiteral("program.db"), crossfuzz::bytes(data, size));
    for (ProgramKind kind : {ProgramKind::Normal, ProgramKind::Duty}) {
        ProgramModel model;
        model.DutyMode = kind;
        OpenOptions options;
        options.bitmapFolder = QDir(crossfuzz::dataFolder()).filePath(QStringLiteral("bitmaps"));
        QDir().mkpath(options.bitmapFolder);
        const LoadResult r = OpenNewDATA(model, file, options);
        if (r.loaded)
            for (int i = 0; i < model.itemCount(); ++i)
                (void)model.item(i);
    }
    return 0;
}

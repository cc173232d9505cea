// A text bitmap as the send reads it: the file, then its LED bytes.
#include "FuzzSupport.h"

#include "render/LedData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cross;
    const QString file =
        crossfuzz::writeInput(QStringLiteral("Texte1_LD0.bmp"), crossfuzz::bytes(data, size));
    QString error;
    BitmapToLedData(file, &error);
    return 0;
}

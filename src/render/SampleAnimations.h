#pragma once

#include <QString>
#include <QStringList>

namespace cross {

// Animated GIFs of our own design so a fresh installation previews something:
// catalog animations 01..29 (moving and static, with the language versions
// of the default language list, and a colour version under "video2G" for
// those the colour list of `root`'s settings flags), the clock, date and
// temperature files and the cross arms, written under `root` + "/video" and
// "/video2G". Existing files are overwritten.
struct SampleResult {
    QStringList files; // relative to root
    QString error;     // empty on success
};
SampleResult generateSampleAnimations(const QString& root);

} // namespace cross

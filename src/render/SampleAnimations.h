#pragma once

#include <QString>
#include <QStringList>

namespace cross {

// Animated GIFs of our own design so a fresh installation previews something:
// catalog animations 01..29 (both colour folders, moving and static), the
// clock, date and temperature files and the cross arms, written under
// `root` + "/video" and "/video2G". Existing files are overwritten.
struct SampleResult {
    QStringList files; // relative to root
    QString error;     // empty on success
};
SampleResult generateSampleAnimations(const QString& root);

} // namespace cross

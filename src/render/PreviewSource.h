#pragma once

#include "render/PreviewItem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace cross {

// The items of a saved program (normal, or duty with `duty`) as the preview
// sees them; nullopt with `error` set when the file cannot be read.
std::optional<QList<PreviewItem>> previewItemsFromProgramFile(const QString& path, bool duty,
                                                              QString* error);

// A JSON array of objects whose keys are PreviewItem field names; missing
// fields keep their defaults.
std::optional<QList<PreviewItem>> previewItemsFromJson(const QByteArray& json, QString* error);

} // namespace cross

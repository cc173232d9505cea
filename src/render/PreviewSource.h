#pragma once

#include "render/PreviewItem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace cross {

// A JSON array of objects whose keys are PreviewItem field names; missing
// fields keep their defaults. Unknown keys and values of the wrong type are
// refused with the item's number, so a misspelt field is never ignored.
std::optional<QList<PreviewItem>> previewItemsFromJson(const QByteArray& json, QString* error);

} // namespace cross

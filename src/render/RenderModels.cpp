/*
 * Lookup and naming helpers over the model tables: geometry and drawing size per model,
 * point-to-pixel conversion, the text width limit and the per-model bitmap paths.
 */
#include "render/RenderModels.h"

#include "settings/SettingsKeys.h"

#include <QDir>
#include <cmath>

namespace cross {

bool isHdModel(QStringView model) {
    return model.contains(QLatin1String("HD"));
}

const ModelGeometry* geometryOf(QStringView model) {
    // Linear scan of the ten-entry table; an unknown name gives nullptr.
    for (const ModelGeometry& g : kModelGeometry)
        if (model == qs(g.model))
            return &g;
    return nullptr;
}

int drawingSizeOf(const ModelGeometry& g, int fontsize) {
    for (size_t i = 0; i < kGeometryFontSizes.size(); ++i)
        if (kGeometryFontSizes[i] == fontsize)
            return g.drawingSize[i];
    return 0;
}

int pointsToPixels(int points) {
    // At 96 dpi a point is 4/3 of a pixel: 12 points give 16 pixels, and 17 give 22.67, rounded to
    // 23.
    return int(std::lround(points * 96.0 / 72.0));
}

int TextWidthLimit(const QList<int>& chosenFamilies) {
    for (int family : chosenFamilies)
        if (family != 2)
            return 720;
    return 1080;
}

QString modelBitmapPath(const QString& dirstr, QStringView model) {
    // Replaces the last four characters, the ".bmp" of a usable path: "C:/p/t.bmp" with HD1 gives
    // "C:/p/t_HD1.bmp", and a dirstr of four characters or fewer leaves only "_HD1.bmp".
    return dirstr.left(std::max<qsizetype>(0, dirstr.size() - 4)) + QLatin1Char('_') +
           model.toString() + QLatin1String(".bmp");
}

QStringList modelBitmapPaths(const QString& dirstr) {
    QStringList paths;
    for (std::string_view m : kRenderModels)
        paths << modelBitmapPath(dirstr, qs(m));
    return paths;
}

bool isUsablePicturePath(const QString& dirstr) {
    return dirstr.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive) &&
           QDir::isAbsolutePath(dirstr);
}

QStringList renderModelNames() {
    QStringList names;
    for (std::string_view m : kRenderModels)
        names << qs(m);
    return names;
}

} // namespace cross

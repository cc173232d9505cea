#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <string_view>

namespace cross {

// The display models a text item is rendered for, in rendering order.
inline constexpr std::array<std::string_view, 10> kRenderModels{"LD0", "LD1", "GB0", "GB1", "HD1",
                                                                "HD2", "HD3", "HD4", "CF0", "FP0"};

enum class VerticalPlacement { RoundedUp, Truncated };

// Single-line geometry: LED rows, screen width, drawing size in points for
// fontsize 9, 12, 16, 17, and the vertical placement rule.
struct ModelGeometry {
    std::string_view model;
    int height;
    int screenWidth;
    std::array<int, 4> drawingSize;
    VerticalPlacement placement;
};

inline constexpr std::array kModelGeometry{
    ModelGeometry{"LD0", 16, 48, {10, 12, 16, 16}, VerticalPlacement::RoundedUp},
    ModelGeometry{"LD1", 16, 48, {9, 10, 12, 11}, VerticalPlacement::Truncated},
    ModelGeometry{"GB0", 16, 48, {10, 12, 16, 16}, VerticalPlacement::RoundedUp},
    ModelGeometry{"GB1", 16, 48, {9, 10, 12, 11}, VerticalPlacement::Truncated},
    ModelGeometry{"HD1", 24, 72, {12, 16, 20, 19}, VerticalPlacement::Truncated},
    ModelGeometry{"HD2", 24, 72, {10, 12, 14, 13}, VerticalPlacement::RoundedUp},
    ModelGeometry{"HD3", 24, 72, {16, 20, 24, 24}, VerticalPlacement::RoundedUp},
    ModelGeometry{"HD4", 24, 72, {10, 12, 16, 16}, VerticalPlacement::RoundedUp},
    ModelGeometry{"CF0", 16, 48, {10, 12, 16, 16}, VerticalPlacement::RoundedUp},
    ModelGeometry{"FP0", 16, 48, {9, 10, 12, 11}, VerticalPlacement::Truncated},
};

// Font sizes that have a column in the geometry table.
inline constexpr std::array<int, 4> kGeometryFontSizes{9, 12, 16, 17};

bool isHdModel(QStringView model);
const ModelGeometry* geometryOf(QStringView model);
// Drawing size in points for a model and fontsize; 0 (engine default) for 8
// or any size outside the table.
int drawingSizeOf(const ModelGeometry& g, int fontsize);
// Points to pixels at 96 dpi, rounded.
int pointsToPixels(int points);

// The widest a single-line text may be: 720 when any chosen display is of a
// family other than HD (family code 2), otherwise (also with none chosen) 1080.
int TextWidthLimit(const QList<int>& chosenFamilies);

// dirstr without its last four characters + "_" + model + ".bmp".
QString modelBitmapPath(const QString& dirstr, QStringView model);
QStringList modelBitmapPaths(const QString& dirstr);
// An item's picture path must be an absolute ".bmp" path: the bitmaps are
// never written relative to the current directory.
bool isUsablePicturePath(const QString& dirstr);

QStringList renderModelNames();

} // namespace cross

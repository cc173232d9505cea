#pragma once

#include <QStringList>

namespace cross {

class IniDocument;

// The naming window's 29 animation names: section `name`, keys "n1".."n29"
// ("Animation 1".."Animation 29" when missing).
inline constexpr int kNamedAnimations = 29;
QStringList ReadAnimationNames(const IniDocument& settings);

// Writes the names back, but only when the settings file can be made
// writable; false (nothing written) otherwise.
bool SaveAnimationNames(const QString& settingsPath, const QStringList& names);

} // namespace cross

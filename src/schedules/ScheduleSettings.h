#pragma once

#include <QString>

namespace cross {

class IniDocument;

// Saves a settings document holding a whole window's keys in one write,
// with the rule of single-key writes: a settings file without write
// permission (the read-only attribute) is left as it is and false returned.
bool saveScheduleSettings(const IniDocument& ini, const QString& path);

} // namespace cross

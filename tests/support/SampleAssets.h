#pragma once

#include <QString>

namespace crosstest {

// The sample animations the build drew into its share folder, searched as a
// share folder (CROSSDESK_SHARE) so every temporary data folder finds them;
// empty when the build has none.
QString SampleAssetsFolder();

} // namespace crosstest

#pragma once

#include <QString>

namespace crosstest {

// The sample animations, generated once per test program into a folder that
// stays for its run and is searched as a share folder (CROSSDESK_SHARE), so
// every temporary data folder finds them.
QString SampleAssetsFolder();

} // namespace crosstest

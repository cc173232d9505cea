#pragma once

namespace cross {

// Qt's GUI wants a private runtime folder ($XDG_RUNTIME_DIR). Run as root,
// from cron or over ssh there is none, and Qt warns on every start; scripts
// should see only the program's own output. When the variable is unset,
// point it at a folder of our own (mode 0700, owned by this user, created
// once in the temporary folder). Call before the application object.
void providePrivateRuntimeFolder();

} // namespace cross

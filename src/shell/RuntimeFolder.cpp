#include "shell/RuntimeFolder.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace cross {

void providePrivateRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const uid_t uid = getuid();
    const QByteArray dir =
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/crossdesk-runtime-%1").arg(uid));
    ::mkdir(dir.constData(), 0700);
    // Only a folder that is ours alone will do; else Qt keeps its own fallback.
    struct stat st {};
    if (::lstat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid ||
        (st.st_mode & 0777) != 0700)
        return;
    qputenv("XDG_RUNTIME_DIR", dir);
}

} // namespace cross

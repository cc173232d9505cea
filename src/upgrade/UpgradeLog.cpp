/*
 * Defines the upgrade log category; its debug messages are off unless enabled.
 */
#include "upgrade/UpgradeLog.h"

namespace cross {
Q_LOGGING_CATEGORY(lcUpgrade, "crossdesk.upgrade", QtInfoMsg)
}

/*
 * Declares the upgrade log category so the other upgrade files can log to it.
 */
#pragma once

#include <QLoggingCategory>

namespace cross {
Q_DECLARE_LOGGING_CATEGORY(lcUpgrade)
}

#include "link/LinkLog.h"

namespace cross {
Q_LOGGING_CATEGORY(lcLink, "crossdesk.link", QtInfoMsg)
}

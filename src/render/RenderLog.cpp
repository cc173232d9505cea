/*
 * Defines the logging category for render warnings, named crossdesk.render.
 */
#include "render/RenderLog.h"

namespace cross {
Q_LOGGING_CATEGORY(lcRender, "crossdesk.render")
}

#pragma once

#include <QLoggingCategory>

// Off by default; enable with QT_LOGGING_RULES="zelvo.link.debug=true" for outcomes and
// "zelvo.link.raw.debug=true" for hex dumps of every frame.
Q_DECLARE_LOGGING_CATEGORY(lcLink)
Q_DECLARE_LOGGING_CATEGORY(lcLinkRaw)

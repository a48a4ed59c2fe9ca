#pragma once

// QCustomPlot's header spells Qt's keywords out, which this project switches off
// (QT_NO_KEYWORDS): they stand in for its declarations alone.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#define foreach Q_FOREACH
#include <qcustomplot.h>
#undef foreach
#undef slots
#undef signals

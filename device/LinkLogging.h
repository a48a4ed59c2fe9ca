#pragma once

// Sends the frame link's reports to Qt's logging categories, off by default:
// QT_LOGGING_RULES="zelvo.link.debug=true" logs each exchange's outcome and
// "zelvo.link.raw.debug=true" a hex dump of every frame.
void installLinkLogging();

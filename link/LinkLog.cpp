#include "LinkLog.h"

Q_LOGGING_CATEGORY(lcLink, "zelvo.link", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLinkRaw, "zelvo.link.raw", QtWarningMsg)

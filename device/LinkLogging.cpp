/*
 * Routes the frame link's log lines to two Qt logging categories, one for frames and one for
 * everything else, once installLinkLogging has registered the sink.
 */
#include "LinkLogging.h"

#include "LinkLog.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcLink, "zelvo.link", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLinkRaw, "zelvo.link.raw", QtWarningMsg)

const QLoggingCategory& categoryOf(link_log::Channel channel)
{
    return channel == link_log::Channel::Frames ? lcLinkRaw() : lcLink();
}

class QtLinkLog final : public link_log::Sink {
public:
    bool enabled(link_log::Channel channel) const override
    {
        return categoryOf(channel).isDebugEnabled();
    }
    void write(link_log::Channel channel, std::string_view line) override
    {
        // The length is passed along because a string_view need not end in a null; noquote keeps
        // Qt from quoting and escaping the line.
        qCDebug(categoryOf(channel)).noquote()
            << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    }
};

} // namespace

void installLinkLogging()
{
    // Static, so the address handed to setSink stays valid after this function returns.
    static QtLinkLog sink;
    link_log::setSink(&sink);
}

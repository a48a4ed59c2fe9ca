/*
 * Swaps in a message handler that ends the program on a fatal message, queues window-system
 * messages and forwards the rest at once. The destructor restores the earlier handler and replays
 * the queue, so reaching it means that no fatal message came. The state is global to this file, so
 * one object at a time is assumed.
 */
#include "MissingDisplayExit.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace shell {
namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler passOn = nullptr;
QList<HeldMessage> held;

bool fromWindowSystem(const QMessageLogContext& context)
{
    // Matches by prefix: "qt.qpa.xcb" is held, "qt.gui" is not.
    return context.category != nullptr && qstrncmp(context.category, "qt.qpa", 6) == 0;
}

void explainAndExit()
{
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr,
                 "zelvo: não há tela para abrir a janela (DISPLAY=%s); numa máquina sem tela, "
                 "rode numa tela virtual: xvfb-run -a zelvo\n",
                 display.isEmpty() ? "não definida" : display.constData());
    std::fflush(stderr);
    // Nothing else was built yet; Qt's own exit would abort.
    std::_Exit(1);
}

void holdOrPassOn(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        explainAndExit();
    if (fromWindowSystem(context))
        held << HeldMessage{type, context.category, text};
    else
        passOn(type, context, text);
}

} // namespace

MissingDisplayExit::MissingDisplayExit()
{
    passOn = qInstallMessageHandler(holdOrPassOn);
}

MissingDisplayExit::~MissingDisplayExit()
{
    // Restored before the replay, so that new messages no longer join the list being walked.
    qInstallMessageHandler(passOn);
    for (const HeldMessage& message : std::as_const(held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        passOn(message.type, context, message.text);
    }
    held.clear();
}

} // namespace shell

/*
 * Words the messages shown when an exchange with the module fails or turns up something
 * unexpected. A communication failure is put together from two independent parts, what the
 * operation did to the module and why the link failed, so any effect can be paired with any cause.
 * The functions keep no state and send nothing to the module.
 */
#include "ModuleMessages.h"

#include "MessageBox.h"

namespace {

QString effectText(ModuleEffect effect)
{
    // With no default here the compiler can warn when a new effect has no text; the empty return
    // below serves only a value outside the enumerators.
    switch (effect) {
    case ModuleEffect::Untouched:
        return QStringLiteral("Esta operação não gravou nada no módulo.");
    case ModuleEffect::LiveReadout:
        return QStringLiteral("A leitura dos valores instantâneos parou; ela não grava nada no "
                              "módulo.");
    case ModuleEffect::WriteUnconfirmed:
        return QStringLiteral("A gravação pode não ter chegado ao módulo. Faça Ler para conferir.");
    case ModuleEffect::CommandUnconfirmed:
        return QStringLiteral("O comando pode não ter chegado ao módulo. Faça Ler para conferir "
                              "as luzes de programação.");
    }
    return {};
}

QString causeText(LinkError error)
{
    // An error without a case of its own, one added later included, falls to the default and is
    // put down to the cable, so a cause of another kind needs its own case.
    switch (error) {
    case LinkError::DeviceGone:
        return QStringLiteral("A porta sumiu: o cabo foi desconectado. Conecte o cabo e escolha "
                              "a porta em Config.");
    case LinkError::PortClosed:
        return QStringLiteral("A porta está fechada. Escolha a porta em Config.");
    case LinkError::NoReply:
        return QStringLiteral("O módulo não respondeu: confira se ele está ligado e se o cabo "
                              "está bem conectado.");
    default: // a reply spoilt on the way
        return QStringLiteral("As respostas do módulo chegaram com erro: confira o cabo e as "
                              "conexões.");
    }
}

} // namespace

QString communicationFailureDetail(LinkError error, ModuleEffect effect)
{
    // WriteUnconfirmed with NoReply, for example, gives one line saying the write may not have
    // arrived and a second asking to check the module's power and the cable.
    return effectText(effect) + u'\n' + causeText(error);
}

void reportCommunicationFailure(LinkError error, ModuleEffect effect)
{
    shell::showDetailedMessage(QStringLiteral("Falha na Comunicação"),
                               communicationFailureDetail(error, effect), QStringLiteral("Falha"));
}

void reportModuleChanged()
{
    shell::showMessage(QStringLiteral("Os ajustes do módulo mudaram desde o último Ler (outro "
                                      "módulo conectado?). Faça Ler antes de gravar."),
                       QStringLiteral("Aviso"));
}

void reportReadBackDifferences(const QStringList& differing)
{
    // Expects at least one name: an empty list would leave nothing between the colon and the full
    // stop. The names A and B end the message as "A, B."
    shell::showMessage(QStringLiteral("Valores diferentes após a gravação: %1.")
                           .arg(differing.join(QStringLiteral(", "))),
                       QStringLiteral("Aviso!"));
}

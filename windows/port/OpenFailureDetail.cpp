/*
 * Turns the outcome of trying a port into Portuguese advice for the user: what stands in the way
 * and what to do about it. openFailureDetail picks the text by the outcome's cause and hands a
 * busy port to busyDetail, which picks again by the program holding it. silentPortDetail covers a
 * port that opened without an answer from the module, and loginName supplies the user name that
 * the permission text puts into a command. Nothing is shown and no state is changed here; the
 * functions only return strings.
 */
#include "OpenFailureDetail.h"

#include "PortExamples.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

using Cause = OpenOutcome::Cause;

// The rule that the package installs to keep ModemManager off the common USB-serial cables.
const QString UdevRule = QStringLiteral("/usr/lib/udev/rules.d/70-zelvo-usb-serial.rules");

// The tests go from no name, through the one name with a text of its own, to any other name, so
// the last text can quote holder knowing that it is not empty.
QString busyDetail(const QString& port, const QString& holder)
{
    if (holder.isEmpty())
        return QStringLiteral(
                   "A porta %1 está sendo usada por outro programa, e o sistema não diz qual: "
                   "programas de outros usuários e do próprio sistema, como o ModemManager, não "
                   "aparecem para este usuário. Feche o programa que usa a porta, ou desconecte "
                   "o cabo e conecte de novo.")
            .arg(port);
    // The comparison is exact and case-sensitive; another spelling gets the general text below.
    if (holder == QStringLiteral("ModemManager"))
        return QStringLiteral(
                   "A porta %1 está sendo usada pelo ModemManager, que testa toda porta serial "
                   "nova como se fosse um modem. O pacote instala a regra %2, que o mantém longe "
                   "dos cabos USB-serial mais comuns (FTDI, Prolific, CH340, CP210x): desconecte o "
                   "cabo e conecte de novo. Para outro cabo, copie a regra para "
                   "/etc/udev/rules.d/ e acrescente o fabricante e o produto que o lsusb mostra.")
            .arg(port, UdevRule);
    return QStringLiteral(
               "A porta %1 está sendo usada pelo programa %2. Feche esse programa e tente de novo.")
        .arg(port, holder);
}

} // namespace

QString openFailureDetail(const OpenOutcome& outcome, const QString& port, const QString& user)
{
    switch (outcome.cause) {
    case Cause::Opened:
        // A port that opened has no failure to explain here; silentPortDetail has the text for
        // that case.
        return {};
    case Cause::NoSuchPort:
        return QStringLiteral("A porta %1 não existe. O cabo está conectado? A lista de portas "
                              "mostra as que existem agora.")
            .arg(port);
    case Cause::NotSerial:
        return QStringLiteral("%1 não é uma porta serial. Escolha uma porta da lista, como %2.")
            .arg(port, shell::cablePortExamples());
    case Cause::SystemConsole:
        return QStringLiteral("A porta %1 é o console do sistema: o kernel escreve nela as "
                              "mensagens dele. Escolha outra porta da lista; para usar esta, "
                              "tire-a do parâmetro console= do kernel e reinicie o computador.")
            .arg(port);
    case Cause::NoPermission: {
        const QString group = QString::fromStdString(outcome.group);
        // One arg() call fills the three places in a single pass, so a percent sign inside a name
        // is not taken for a placeholder. %2 and %3 appear twice: user ana and group dialout give
        // "sudo usermod -aG dialout ana".
        return QStringLiteral("Sem permissão para abrir a porta %1: o usuário %2 não está no "
                              "grupo %3. Rode uma vez\n\n    sudo usermod -aG %3 %2\n\ne depois "
                              "saia da sessão e entre de novo (ou reinicie o computador): o "
                              "grupo novo só vale a partir do próximo login.")
            .arg(port, user, group);
    }
    case Cause::Busy:
        return busyDetail(port, QString::fromStdString(outcome.holder));
    case Cause::Refused:
        return QStringLiteral("O sistema não deixou abrir a porta %1 (erro %2).")
            .arg(port)
            .arg(outcome.systemError);
    }
    // Reached only with a value outside the cases above; as the switch has no default label, a
    // compiler can warn when a new cause lacks a case.
    return {};
}

QString silentPortDetail(const QString& port)
{
    return QStringLiteral(
               "A porta %1 abriu, mas o módulo não respondeu. Confira se ele está ligado e se o "
               "cabo está bem conectado. Se outro programa usa a porta sem a trancar (programas "
               "do sistema, como o ModemManager, não aparecem para este usuário), feche-o ou "
               "desconecte o cabo e conecte de novo.")
        .arg(port);
}

QString loginName()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("USERNAME");
#else
    // The account entry of the real user id comes first, then the USER variable. With neither, the
    // literal $USER is returned, which a shell expands when the user pastes the command.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_name != nullptr)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER", QStringLiteral("$USER"));
#endif
}

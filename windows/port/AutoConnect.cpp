// Automatic connection: the version query sent to each port that may have a Zelvo module behind
// it, one at a time, until one answers.

#include "PortWindow.h"

#include "FrameLink.h"
#include "PortDetails.h"
#include "WindowForms.h"

#include "MessageBox.h"

#include <QApplication>
#include <QProgressDialog>
#include <QStringList>

namespace {

const QString Caption = QStringLiteral("Conectar automaticamente");

// "ttyUSB0 (FTDI, FT232R USB UART)": what the question lists.
QString describedPort(const PortEntry& port)
{
    QString details = portDetails(port);
    if (details.isEmpty())
        return port.name;
    return QStringLiteral("%1 (%2)").arg(port.name, details.replace(u'\n', QStringLiteral(", ")));
}

QString question(const QList<PortEntry>& candidates)
{
    QStringList ports;
    for (const PortEntry& port : candidates)
        ports << QStringLiteral("    ") + describedPort(port);
    return QStringLiteral("O programa vai perguntar a versão do módulo nestas portas, uma de cada "
                          "vez, e conectar na primeira que responder:\n\n%1\n\nContinuar?")
        .arg(ports.join(u'\n'));
}

// What became of a port that did not open, in a word or two.
QString outcomeOf(const OpenOutcome& outcome)
{
    using Cause = OpenOutcome::Cause;
    switch (outcome.cause) {
    case Cause::Opened:
        return QStringLiteral("não respondeu");
    case Cause::NoSuchPort:
        return QStringLiteral("não existe mais");
    case Cause::NotSerial:
        return QStringLiteral("não é uma porta serial");
    case Cause::SystemConsole:
        return QStringLiteral("é o console do sistema (o kernel escreve nela)");
    case Cause::NoPermission:
        return QStringLiteral("sem permissão (grupo %1)")
            .arg(QString::fromStdString(outcome.group));
    case Cause::Busy:
        return outcome.holder.empty() ? QStringLiteral("ocupada por outro programa, não tentada")
                                      : QStringLiteral("ocupada pelo programa %1, não tentada")
                                            .arg(QString::fromStdString(outcome.holder));
    case Cause::Refused:
        return QStringLiteral("o sistema não deixou abrir (erro %1)").arg(outcome.systemError);
    }
    return {};
}

} // namespace

bool PortWindow::connectAutomatically(const QList<PortEntry>& candidates)
{
    if (candidates.isEmpty()) {
        shell::showMessage(QStringLiteral("Nenhum cabo USB-serial conhecido (FTDI, Prolific, "
                                          "CH340, CP210x) nem simulador foi encontrado. Conecte "
                                          "o cabo e tente de novo, ou escolha a porta em Config."),
                           Caption);
        return false;
    }
    if (shell::showMessage(question(candidates), Caption, shell::Buttons::YesNo) !=
        QMessageBox::Yes)
        return false;

    link_.closePort();
    deviceAnswered_ = false;
    QProgressDialog progress(QString(), QStringLiteral("Cancelar"), 0, int(candidates.size()),
                             QApplication::activeWindow());
    progress.setWindowTitle(Caption);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    QStringList tried;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const QString port = candidates[i].name;
        progress.setLabelText(QStringLiteral("Tentando a porta %1 (%2 de %3)...")
                                  .arg(port)
                                  .arg(i + 1)
                                  .arg(candidates.size()));
        progress.setValue(int(i));
        // Paints the port's name and takes a press of Cancelar before the exchange blocks.
        QCoreApplication::processEvents();
        if (progress.wasCanceled())
            return true;
        if (const OpenOutcome opened = link_.openPort(port.toStdString()); !opened) {
            tried << QStringLiteral("%1: %2").arg(port, outcomeOf(opened));
            continue;
        }
        if (const std::optional<Version> version = queryVersion()) {
            progress.reset();
            ui_->combo_porta->setEditText(port);
            showVersion(*version);
            return true;
        }
        link_.closePort();
        tried << QStringLiteral("%1: %2").arg(port, outcomeOf({}));
    }
    progress.reset();
    shell::showDetailedMessage(QStringLiteral("Nenhum módulo respondeu."), tried.join(u'\n'),
                               QStringLiteral("Falha"));
    return true;
}

// Automatic connection: the question, then the probe job's progress and result shown; the job
// sends the version query to each port that may have a Zelvo module behind it, one at a time,
// until one answers.

#include "PortWindow.h"

#include "DeviceSession.h"
#include "ModuleProbe.h"
#include "PortDetails.h"
#include "SettingsDocument.h"
#include "WindowForms.h"

#include "MessageBox.h"
#include "PlainText.h"
#include "TitleBar.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QScopeGuard>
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

shell::Flow PortWindow::connectAutomatically(QList<PortEntry> candidates,
                                             std::function<void(bool triedPorts)> ended)
{
    if (candidates.isEmpty()) {
        shell::showMessage(QStringLiteral("Nenhum cabo USB-serial conhecido (FTDI, Prolific, "
                                          "CH340, CP210x) nem simulador foi encontrado. Conecte "
                                          "o cabo e tente de novo, ou escolha a porta em Config."),
                           Caption);
        ended(false);
        co_return;
    }
    if (shell::showMessage(question(candidates), Caption, shell::Buttons::YesNo) !=
        QMessageBox::Yes) {
        ended(false);
        co_return;
    }

    // Whatever happens from here, the connection there was is gone.
    const auto replaced = qScopeGuard([window = QPointer(this), ended] {
        if (!window)
            return;
        Q_EMIT window->connectionReplaced();
        ended(true);
    });
    document_.disconnect();
    // Owned here, unless the window it sits over goes first.
    QPointer<QProgressDialog> progress =
        new QProgressDialog(QString(), QStringLiteral("Cancelar"), 0, int(candidates.size()),
                            QApplication::activeWindow());
    const auto closeProgress = qScopeGuard([progress] { delete progress.data(); });
    progress->setLabel(shell::plainLabel(QString(), nullptr)); // port names as written
    progress->setWindowTitle(Caption);
    progress->setMinimumWidth(shell::titleBarWidth(*progress));
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setAutoReset(false);
    // The query under way ends at its next attempt.
    QObject::connect(progress, &QProgressDialog::canceled, this,
                     [this] { session_.cancelPending(); });
    progress->show();
    QStringList ports;
    for (const PortEntry& candidate : candidates)
        ports << candidate.name;
    const auto trying = [this, progress, ports](qsizetype i) {
        if (!progress)
            return;
        progress->setLabelText(QStringLiteral("Tentando a porta %1 (%2 de %3)...")
                                   .arg(ports[i])
                                   .arg(i + 1)
                                   .arg(ports.size()));
        progress->setValue(int(i));
        portTried_ = ports[i];
        Q_EMIT connecting();
    };
    const auto cancelled = [progress] { return !progress || progress->wasCanceled(); };
    // Named first: GCC 12 destroys some temporaries of a co_await's full-expression twice.
    QFuture<ProbeResult> probe = probeForModule(session_, ports, trying, cancelled);
    const ProbeResult result = co_await probe;
    // Gone, not hidden: a progress dialog shows itself again once its minimum duration has
    // passed, over the box that follows and modal over it.
    delete progress.data();
    if (const auto* found = std::get_if<module_probe::Found>(&result.end)) {
        ui_->combo_porta->setEditText(found->port);
        takeVersion(found->port, found->version);
    } else if (std::holds_alternative<module_probe::NoneAnswered>(result.end)) {
        QStringList tried;
        for (const module_probe::Silent& port : result.silent)
            tried << QStringLiteral("%1: %2").arg(port.port, outcomeOf(port.opened));
        shell::showDetailedMessage(QStringLiteral("Nenhum módulo respondeu."), tried.join(u'\n'),
                                   QStringLiteral("Falha"));
    }
}

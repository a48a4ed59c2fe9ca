// The soak's audit holds the tool's copy of the settings against the device only after a read
// that reached the device: a Ler declined at the question about unwritten edits reads nothing
// and keeps the block of the module read before.

#include "BoxAnswerer.h"
#include "SettingsOracle.h"
#include "SoakCounters.h"
#include "Step.h"
#include "StepAudit.h"

#include "DeviceSession.h"
#include "Executors.h"
#include "FoundByClass.h"
#include "MainWindow.h"
#include "MainWindowWidgets.h"
#include "PortWindow.h"
#include "PortWindowWidgets.h"
#include "SerialPort.h"
#include "SettingsDocument.h"
#include "SimulatedDevice.h"
#include "ToolWindows.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

sim::SimulatorOptions unpaced()
{
    sim::SimulatorOptions options;
    options.pacing = false;
    return options;
}

// A Ler clicked while enabled, as the soak's user records it; its boxes from firstBox on.
Step lerClicked(std::size_t firstBox)
{
    Step step;
    step.kind = Step::Kind::Ler;
    step.firstBox = firstBox;
    step.settingsRead = true;
    return step;
}

} // namespace

class StepAuditTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lerAfterAnotherModule_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<qint64>("readsChecked");
        QTest::newRow("edits replaced") << QMessageBox::Yes << qint64{2};
        QTest::newRow("Ler declined") << QMessageBox::No << qint64{1};
    }

    // The window read one module, an edit is left unwritten, the cable goes to another car,
    // and Ler asks whether to replace the edit.
    void lerAfterAnotherModule()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(qint64, readsChecked);

        sim::SimulatedDevice device(unpaced());
        device.start();
        const QTemporaryDir settingsFolder;
        DeviceSession session(makeExecutor(Executor::Inline, makeSystemSerialPort()),
                              SessionPacing::standard());
        SettingsDocument document;
        ToolWindows windows(session, document, {},
                            PortSources{availablePorts, std::make_shared<QSettings>(
                                                            settingsFolder.filePath("zelvo.ini"),
                                                            QSettings::IniFormat)});
        const MainWindowWidgets ui(windows.main());
        windows.main().show();
        const BoxAnswerer boxes([answer](const QMessageBox&) { return answer; });
        SettingsOracle oracle(device.settings());
        SoakCounters counters;
        StepAudit audit(device, document, oracle, counters);

        const QString port = QString::fromStdString(device.portName());
        auto& portWindow = toolWindow<PortWindow>();
        QTimer::singleShot(0, &portWindow, [&portWindow, port] {
            const PortWindowWidgets form(portWindow);
            form.combo_porta->setEditText(port);
            form.button_OK->click();
        });
        ui.config->click();
        ui.ler->click();
        audit.finish(lerClicked(0), boxes.answers());

        ui.heat_en->click();
        QVERIFY(document.hasUnwrittenChanges());
        device.changeModule();
        oracle.changeModule(device.settings());

        const Step ler = lerClicked(boxes.answers().size());
        ui.ler->click();
        audit.finish(ler, boxes.answers());

        QCOMPARE(counters.get("settings_reads_checked"), readsChecked);
        QCOMPARE(counters.get("bytes_read_wrong"), 0);
        QCOMPARE(counters.get("device_bytes_unexplained"), 0);
    }
};

QTEST_MAIN(StepAuditTest)
#include "tst_step_audit.moc"

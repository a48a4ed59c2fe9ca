#include "ConnectedWindows.h"

#include "BoxAnswerer.h"

#include "Porta_serial.h"
#include "Principal.h"
#include "SerialPort.h"
#include "WindowForms.h"
#include "Windows.h"

#include <QTimer>

#include <stdexcept>

ConnectedWindows::ConnectedWindows()
{
    device.start();
    createWindows(makeSystemSerialPort());
    MainForm->show();
    MainForm->activateWindow();

    const BoxAnswerer versionBox{[](const QMessageBox&) { return QMessageBox::Ok; }};
    const QString port = QString::fromStdString(device.portName());
    QTimer::singleShot(0, Form2, [port] {
        Form2->ui().combo_porta->setEditText(port);
        Form2->ui().button_OK->click();
    });
    main().config->click();
    if (!Form2->deviceAnswered()) {
        destroyWindows();
        throw std::runtime_error("the simulator did not answer the version query");
    }
}

ConnectedWindows::~ConnectedWindows()
{
    destroyWindows();
}

Ui::TMainForm& ConnectedWindows::main()
{
    return MainForm->ui();
}

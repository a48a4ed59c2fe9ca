/*
 * Supplies two runs of steps that guideWalk inserts into its own: one fills in the vehicle dialog,
 * reads the device and shows the backups, the other compares a file with the window and opens it.
 * Dialogs are opened from the event loop and then found as the active modal widget, by their
 * class.
 */
#include "VehicleWalk.h"

#include "Pictures.h"

#include "BackupStore.h"
#include "BackupsDialog.h"
#include "ComparisonDialog.h"
#include "MainMenu.h"
#include "MainWindow.h"
#include "SettingsDocument.h"
#include "VehicleDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

// Null both when no modal widget is up and when it is of another class, so the steps use it as
// their condition as well as to reach the dialog.
template <typename Dialog> Dialog* shown()
{
    return qobject_cast<Dialog*>(QApplication::activeModalWidget());
}

// Backups of two cars read on earlier days, beside the walk's own.
void earlierCars(const SettingsDocument& document)
{
    BackupStore store(BackupStore::defaultFolder());
    SettingsFileContent read;
    read.settings = document.block();
    read.firmware = QStringLiteral("2.7");
    const QDateTime day = QDateTime::currentDateTime().addDays(-3);
    const struct {
        int hours;
        const char* plate;
        const char* model;
    } reads[] = {
        {0, "QRT4E56", "Uno 1.0"}, {2, "BRA2E19", "Palio 1.4"}, {26, "QRT4E56", "Uno 1.0"}};
    for (const auto& r : reads) {
        // The hours count from three days ago: 26 puts the third read a day and two hours after
        // the first.
        read.savedAt = day.addSecs(r.hours * 3600);
        read.vehicle =
            VehicleRecord{QString::fromLatin1(r.plate), QString::fromLatin1(r.model), {}, {}};
        // Flips the lowest bit of the same block on each pass, so no two reads in a row are alike:
        // a value of 4 is stored as 5, 4 and 5.
        read.settings[12] ^= 1; // each read a backup of its own
        store.store(read, u'.');
    }
}

} // namespace

std::vector<Tour::Step> vehicleWalk(MainWindow& main, const SettingsDocument& document)
{
    return {
        {"Dados do veículo", [] { return true; },
         [&main] { QTimer::singleShot(0, main.menu().vehicle, &QAction::trigger); }},
        {"the vehicle dialog", [] { return shown<VehicleDialog>() != nullptr; },
         [] {
             VehicleDialog* dialog = shown<VehicleDialog>();
             // findChild matches type and object name and gives null when nothing fits, so these
             // names must stay the same as the dialog's.
             dialog->findChild<QLineEdit*>(QStringLiteral("placa"))->setText("ABC1D23");
             dialog->findChild<QLineEdit*>(QStringLiteral("modelo"))->setText("Gol 1.0 Flex");
             dialog->findChild<QLineEdit*>(QStringLiteral("cliente"))->setText("José Conceição");
             dialog->findChild<QPlainTextEdit*>(QStringLiteral("observacoes"))
                 ->setPlainText(QStringLiteral("Bicos novos; voltar em março."));
             // Pictured before accept(), which closes the dialog.
             pictures::saveWindow(dialog, QStringLiteral("dados-veiculo"));
             dialog->accept();
         },
         300ms},
        {"a Ler of the car named", [] { return QApplication::activeModalWidget() == nullptr; },
         [&main, &document] {
             // Stored before Ler is pressed, so that these backups are in the folder when the
             // Backups… dialog opens two steps later.
             earlierCars(document);
             main.findChild<QAbstractButton*>(QStringLiteral("ler"))->click();
         }},
        {"Backups…", [&main] { return !main.busy(); },
         [&main] { QTimer::singleShot(0, main.menu().backups, &QAction::trigger); }},
        {"the backups by car", [] { return shown<BackupsDialog>() != nullptr; },
         [] {
             pictures::saveWindow(shown<BackupsDialog>(), QStringLiteral("backups"));
             // Closed without accepting, as the dialog is opened only for its picture.
             shown<BackupsDialog>()->reject();
         },
         300ms},
    };
}

std::vector<Tour::Step> comparisonWalk(MainWindow& main, const QString& path)
{
    return {
        {"Comparar com arquivo", [&main] { return !main.busy(); },
         [&main, path] {
             // path is captured by value because the comparison runs after this action has
             // returned.
             QTimer::singleShot(0, &main, [&main, path] { main.compareSettingsFile(path); });
         }},
        {"the comparison", [] { return shown<ComparisonDialog>() != nullptr; },
         [] {
             pictures::saveWindow(shown<ComparisonDialog>(), QStringLiteral("comparar"));
             // The file opened by this button brings the changes that guideWalk's next step waits
             // for.
             shown<ComparisonDialog>()->findChild<QPushButton*>(QStringLiteral("abrir"))->click();
         },
         300ms},
    };
}

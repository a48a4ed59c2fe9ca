/*
 * Edits a vehicle record through a form generated from the VehicleParts table. Each part carries a
 * pointer to its member of the record, which the constructor uses to fill the field, record() to
 * read it back and accept() to check it. A part's index also picks its object name and, for a
 * single-line part, its slot in lines_, so the order of the table matters to all of them.
 */
#include "VehicleDialog.h"

#include "VehicleParts.h"

#include "GuardedConnect.h"
#include "MessageBox.h"
#include "PlainText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The widgets' names, for tests and screen readers: the parts as the form names them.
constexpr const char* ObjectNames[] = {"placa", "modelo", "cliente", "observacoes"};
// A part added without a name fails to compile here; a different order of the two tables would not
// be noticed.
static_assert(std::size(ObjectNames) == std::size(VehicleParts));

} // namespace

VehicleDialog::VehicleDialog(const std::optional<VehicleRecord>& vehicle, Purpose purpose,
                             const QString& note, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Dados do veículo"));
    const VehicleRecord shown = vehicle.value_or(VehicleRecord{});
    auto* layout = new QVBoxLayout(this);
    auto* about = shell::plainLabel(note, this);
    about->setWordWrap(true);
    layout->addWidget(about);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    for (std::size_t i = 0; i < std::size(VehicleParts); ++i) {
        const VehiclePart& part = VehicleParts[i];
        QWidget* edit = nullptr;
        // notes_ holds one editor and lines_ has three slots, so the table may have one multiline
        // part, and the single-line ones must sit at indexes 0 to 2.
        if (part.multiline) {
            notes_ = new QPlainTextEdit(shown.*part.member, this);
            // Tab moves on to the next field instead of typing a tab into the notes.
            notes_->setTabChangesFocus(true);
            notes_->setFixedHeight(notes_->fontMetrics().lineSpacing() * 5);
            edit = notes_;
        } else {
            lines_[i] = new QLineEdit(shown.*part.member, this);
            edit = lines_[i];
        }
        edit->setObjectName(QString::fromLatin1(ObjectNames[i]));
        const QString label = QString::fromUtf8(part.label);
        edit->setAccessibleName(label);
        // For example, a label "Placa" with a limit of 10 reads "Placa (até 10):".
        form->addRow(QStringLiteral("%1 (até %2):").arg(label).arg(part.limit), edit);
    }
    // Needs the first part to be a single-line one, or this pointer would be null.
    lines_[0]->setMinimumWidth(lines_[0]->fontMetrics().averageCharWidth() * 40);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    if (purpose == Purpose::BeforeSave) {
        QPushButton* skip =
            buttons->addButton(QStringLiteral("Salvar sem dados"), QDialogButtonBox::ActionRole);
        skip->setObjectName(QStringLiteral("salvarSemDados"));
        // Goes straight to done(), past the checks in accept(), so an overlong text does not stop
        // the user from skipping.
        shell::connectHandler(skip, &QPushButton::clicked, this, [this] { done(Skipped); });
    }
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    // accept() is the override below, so OK closes the dialog only once every part passes.
    shell::connectHandler(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    shell::connectHandler(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
    layout->addWidget(buttons);
}

VehicleRecord VehicleDialog::record() const
{
    VehicleRecord record;
    for (std::size_t i = 0; i < std::size(VehicleParts); ++i) {
        const VehiclePart& part = VehicleParts[i];
        // Single-line texts lose the spaces around them, so " ABC1D23 " becomes "ABC1D23"; notes
        // are kept as typed.
        record.*part.member = part.multiline ? notes_->toPlainText() : lines_[i]->text().trimmed();
    }
    return record;
}

void VehicleDialog::accept()
{
    // Checks the same trimmed texts that the caller will get from record().
    const VehicleRecord typed = record();
    for (const VehiclePart& part : VehicleParts) {
        const QString problem = vehiclePartProblem(part, typed.*part.member);
        if (!problem.isEmpty()) {
            shell::showMessage(QStringLiteral("%1 %2.").arg(QString::fromUtf8(part.label), problem),
                               QStringLiteral("Aviso"));
            // Stops at the first problem and leaves the dialog open with the texts as typed.
            return;
        }
    }
    QDialog::accept();
}

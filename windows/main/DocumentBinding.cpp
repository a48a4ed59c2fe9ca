// The main window's widgets bound to the settings document: what the installer types goes into
// it, what it holds is shown, and every control's state, light and the status line's account of
// the link follow from it.

#include "FieldMarks.h"
#include "MainWindow.h"
#include "SettingFields.h"
#include "StatusLight.h"
#include "StatusLine.h"
#include "WindowForms.h"

#include "SettingRules.h"

#include "GuardedConnect.h"

#include <initializer_list>

namespace {

// A switch and the controls of its feature, which it enables.
struct SwitchedControls {
    QCheckBox* box;
    std::uint8_t bit;
    std::initializer_list<QWidget*> dependents;
};

void showText(QLineEdit& edit, const QString& text)
{
    if (edit.text() != text)
        edit.setText(text);
}

} // namespace

void MainWindow::bindDocument()
{
    // The form's own texts are where the document starts.
    for (const SettingField field : AllSettingFields)
        document_.editFieldText(field, settingEdit(*ui_, field)->text());
    document_.editIdleSpeed(ui_->rpm_adj->text());
    document_.setEngineSpeedFactor(ui_->rpm_cal->text());

    using shell::connectHandler;
    for (const SettingField field : AllSettingFields)
        connect(settingEdit(*ui_, field), &QLineEdit::textChanged, this,
                [this, field](const QString& text) {
                    shell::runGuarded([&] { document_.editFieldText(field, text); });
                });
    connect(ui_->rpm_adj, &QLineEdit::textChanged, this, [this](const QString& text) {
        shell::runGuarded([&] { document_.editIdleSpeed(text); });
    });
    connect(&document_, &SettingsDocument::fieldTextChanged, this, [this](SettingField field) {
        showText(*settingEdit(*ui_, field), document_.fieldText(field));
    });
    connectHandler(&document_, &SettingsDocument::idleSpeedChanged, this,
                   [this] { showText(*ui_->rpm_adj, document_.idleSpeedText()); });
    connectHandler(&document_, &SettingsDocument::engineSpeedFactorChanged, this,
                   [this] { ui_->rpm_cal->setText(document_.engineSpeedFactorText()); });
    connectHandler(&document_, &SettingsDocument::featureFlagsChanged, this, [this] {
        for (const FeatureName& s : SwitchNames)
            switchBox(*ui_, s.bit)->setChecked(document_.featureFlags() & s.bit);
        showControls();
    });
    connectHandler(&document_, &SettingsDocument::editsChanged, this, &MainWindow::showFieldMarks);
    connectHandler(&document_, &SettingsDocument::moduleChanged, this, [this] {
        showControls();
        showFieldMarks();
    });
    showControls();
}

void MainWindow::showControls()
{
    Ui::MainWindow& u = *ui_;
    u.ler->setEnabled(document_.mayRead());
    u.gravar->setEnabled(document_.mayWrite());
    u.prog->setEnabled(document_.mayProgram());

    const std::uint8_t flags = document_.featureFlags();
    const SwitchedControls switches[] = {
        {u.heat_en,
         feature::ColdEngine,
         {u.injecao_extra, u.temp_max_extra, u.Label11, u.Label12, u.Label13, u.Label14}},
        {u.acel_rapida_en,
         feature::FastAcceleration,
         {u.var_inicial, u.tempo_extra, u.Label1, u.Label2, u.Label3, u.Label4}},
        {u.sonda_en,
         feature::SlowLambda,
         {u.tempo_ajuste, u.valor_lambda, u.banda_larga, u.Label17, u.Label18, u.Label19,
          u.Label20}},
    };
    for (const SwitchedControls& s : switches)
        for (QWidget* control : s.dependents)
            control->setEnabled(flags & s.bit);
    // Only the unit shown changes; the value is encoded the same way in either unit.
    u.Label20->setText((flags & feature::WideBand) ? QStringLiteral("V ") : QStringLiteral("mV "));

    u.sync->setColor(document_.liveInStep() ? StatusLight::Color::Lime : StatusLight::Color::Red);
    showLearnt();
    showLinkState();
}

void MainWindow::showFieldMarks()
{
    const SettingsDocument::Edits& edits = document_.edits();
    const bool previous = document_.showsPreviousModule();
    for (const SettingField field : AllSettingFields)
        markField(*settingEdit(*ui_, field), {edits.field(field), previous});
    markField(*ui_->rpm_adj, {edits.idleSpeed, previous});
    for (const FeatureName& s : SwitchNames)
        markField(*switchBox(*ui_, s.bit), {(edits.switches & s.bit) != 0, previous});
}

void MainWindow::showFieldText(SettingField field, const QString& text, FieldOrigin origin)
{
    document_.showFieldText(field, text, std::move(origin));
    // The user's edit starts from this text now: a refused entry goes back to it.
    if (settingEdit(*ui_, field) == uncheckedField_)
        savedFieldText_ = text;
}

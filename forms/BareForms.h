#pragma once

#include <QStringList>

#include <memory>

class QWidget;

// The four windows built from their .ui files alone, with no program logic behind them, for
// previews and layout checks. Names are the window classes.
QStringList bareFormNames();

// The named window after setupUi and finishSetup, not shown; null for an unknown name.
std::unique_ptr<QWidget> createBareForm(const QString& name);

#pragma once

#include "OpenOutcome.h"

#include <QString>

// What the port window adds below "Erro ao abrir a Serial": why port did not open and what to do,
// for user (the login name, for the command that adds it to the port's group).
QString openFailureDetail(const OpenOutcome& outcome, const QString& port, const QString& user);

// What it adds below "Falha na Comunicação" after the port opened: the module did not answer on
// port, and what may be behind that.
QString silentPortDetail(const QString& port);

// The login name of the user running the tool.
QString loginName();

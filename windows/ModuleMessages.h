#pragma once

#include "FrameLink.h"

#include <QString>
#include <QStringList>

// What the failed operation did to the module, for the line below "Falha na Comunicação". It
// tells of that operation only: an earlier write may still be unconfirmed.
enum class ModuleEffect {
    Untouched,          // the operation sent nothing that writes: only reads went out, or none
    LiveReadout,        // the periodic live read, which only reads
    WriteUnconfirmed,   // a write went out and was not confirmed: it may have landed
    CommandUnconfirmed, // a reset or a learning was sent and not acknowledged
};

// What happened to the module and what to do, from why the link failed.
QString communicationFailureDetail(LinkError error, ModuleEffect effect);

// "Falha na Comunicação", caption "Falha", with the detail below it.
void reportCommunicationFailure(LinkError error, ModuleEffect effect);

// The module's settings no longer agree with what the window holds of it, another module behind
// the same port perhaps: nothing was written.
void reportModuleChanged();

// A write read back otherwise than written; names the values that differ.
void reportReadBackDifferences(const QStringList& differing);

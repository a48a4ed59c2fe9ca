/*
 * Gives each kind of step the name that StepAudit appends to "steps_" for its counter, so the
 * spellings must match the rows of SoakReport's table.
 */
#include "Step.h"

const char* stepName(Step::Kind kind)
{
    switch (kind) {
    case Step::Kind::Ler:
        return "ler";
    case Step::Kind::Gravar:
        return "gravar";
    case Step::Kind::Programar:
        return "programar";
    case Step::Kind::Watch:
        return "watch";
    case Step::Kind::Config:
        return "config";
    case Step::Kind::HangUp:
        return "hang_up";
    case Step::Kind::PlugIn:
        return "plug_in";
    case Step::Kind::OtherCar:
        return "other_car";
    }
    return "unknown";
}

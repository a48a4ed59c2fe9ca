/*
 * Chooses a Portuguese phrase with two sample port names by naming style.
 */
#include "PortExamples.h"

namespace shell {

QString cablePortExamples(PortNaming naming)
{
    return naming == PortNaming::Windows ? QStringLiteral("COM3 ou COM4")
                                         : QStringLiteral("ttyUSB0 ou ttyACM0");
}

} // namespace shell

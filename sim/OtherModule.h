#pragma once

#include "DeviceMemory.h"

namespace sim {

// A second car's settings, every one of them different from FactorySettings and as plausible:
// 40.625 % correction limit, idle at 950 RPM, 1500 ms cold-start injection, 20.3 % initial
// mixture, 45, 55 and 30 degC, 1000 us minimum variation, 9.4 % extra time, 4.7 % extra
// injection, 490 mV and 30 s.
inline constexpr SettingsBlock OtherCarSettings = {
    0xF3,                               // both learnt, every switch on
    0xA5,                               // carried through
    10,                                 // mixture correction: 15.6 %
    26,                                 // correction limit: 40.625 %
    0x32, 0x9A,                         // idle period 39474: 950 RPM
    0x3C, 0x1B, 0x77, 0x05, 0xE2, 0x49, // carried through
    0x25, 0x07,                         // cold-start injection 1829 x 0.82 ms: 1500 ms
    13,                                 // initial mixture: 20.3125 %
    69,                                 // correction up to 45 degC
    52,                                 // engine heating up to 55 degC
    104,                                // cold start up to 30 degC
    0xE2, 0x04,                         // minimum variation 1250 x 0.8 us: 1000 us
    6,                                  // extra time at 20 ms: 9.375 %
    3,                                  // extra injection: 4.6875 %
    25,                                 // lambda reference: 490 mV
    0x30,                               // carried through
    143,                                // adjustment time 143 x 0.21 s: 30 s
};

// The settings of the module found behind the port once the cable went to another car, from
// those of the module there before: every setting, shown or not, changes, each taking its
// value whole from OtherCarSettings or, where present already holds that, from
// FactorySettings, so that any mixture of the two is as valid as either; in byte 0 every
// switch (bits 4 to 7) and both learnt bits turn over. The same present block always gives the
// same result.
SettingsBlock anotherModulesSettings(const SettingsBlock& present);

} // namespace sim

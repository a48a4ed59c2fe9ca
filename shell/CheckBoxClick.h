#pragma once

#include "GuardedConnect.h"

#include <QCheckBox>

namespace shell {

// A check box's click handler runs on every actual change of its checked state, by the user
// or by the program, and not when the box is set to the state it already has.
template <typename Receiver, typename Handler>
QMetaObject::Connection connectClick(const QCheckBox* box, Receiver* receiver, Handler handler)
{
    return connectHandler(box, &QCheckBox::toggled, receiver, handler);
}

} // namespace shell

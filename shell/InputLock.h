#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <initializer_list>

class QAction;
class QWidget;

namespace shell {

// While a flow waits for the device, the user's input to area and its children is dropped and
// actions are disabled, so that nothing can change or use what the flow works on; area keeps
// painting, and other windows (the chart, the guide, the flow's own boxes) take input as ever.
// A busy cursor tells it. Ends when destroyed, also after area has gone.
// Locks nest, in any order of ending: an action or area held by several is given back by the
// last one to end, as the first found it (an action disabled then stays disabled).
class InputLock : public QObject {
public:
    InputLock(QWidget& area, std::initializer_list<QAction*> actions);
    ~InputLock() override;
    InputLock(const InputLock&) = delete;
    InputLock& operator=(const InputLock&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> area_;
    QList<QPointer<QObject>> held_; // area and the actions, given back at the end
};

} // namespace shell

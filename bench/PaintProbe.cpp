// A Qt generic plugin for the start-up benchmark. Loaded into a program through
// QT_QPA_GENERIC_PLUGINS=zelvopaintprobe, it waits for the first paint event of any widget,
// lets that paint pass finish, writes the monotonic time in nanoseconds and the number of
// widgets to the descriptor named by ZELVO_PAINT_PROBE_FD, and ends the program. The program
// itself needs no hook.

#include <QApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

class PaintProbe : public QObject {
public:
    PaintProbe() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
            painted_ = true;
            // Queued: the rest of the paint pass and the flush come first.
            QMetaObject::invokeMethod(this, &PaintProbe::report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void report()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long nanoseconds = now.tv_sec * 1'000'000'000LL + now.tv_nsec;
        const int fd = qEnvironmentVariableIntValue("ZELVO_PAINT_PROBE_FD");
        if (fd > 0)
            dprintf(fd, "%lld %lld\n", nanoseconds,
                    static_cast<long long>(QApplication::allWidgets().size()));
        QCoreApplication::quit();
    }

    bool painted_ = false;
};

} // namespace

class PaintProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "PaintProbe.json")

public:
    QObject* create(const QString& /*key*/, const QString& /*parameters*/) override
    {
        return new PaintProbe;
    }
};

#include "PaintProbe.moc"

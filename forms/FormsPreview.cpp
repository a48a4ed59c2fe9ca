// zelvo-forms-preview NAME [OUT.png]: shows one window as its .ui lays it out; with OUT.png it
// saves the window's client area there instead and exits.
#include "BareForms.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::unique_ptr<QWidget> form = args.size() > 1 ? createBareForm(args[1]) : nullptr;
    if (!form) {
        QTextStream(stderr) << "usage: zelvo-forms-preview " << bareFormNames().join('|')
                            << " [OUT.png]\n";
        return 2;
    }
    form->show();
    if (args.size() > 2) {
        QTimer::singleShot(0, form.get(), [&] {
            const bool saved = form->grab().save(args[2]);
            app.exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}

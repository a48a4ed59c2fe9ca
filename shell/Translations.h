#pragma once

class QCoreApplication;

namespace shell {

// Installs Qt's own Brazilian Portuguese texts (standard buttons, edit context menus) from
// Qt's translations folder; the user interface is Portuguese whatever the system's language.
// Without them installed Qt speaks English; a warning says so.
void installQtTranslations(QCoreApplication& app);

} // namespace shell

#pragma once

class QWidget;

namespace shell {

// The width window needs for its whole title to show. Window managers write the title in a bold
// font larger than the window's own, beside their buttons, and cut it short ("G…ão",
// "Conecta…amente") when it does not fit; Qt sizes a dialog for its contents alone.
int titleBarWidth(const QWidget& window);

} // namespace shell

/*
 * Composes the text of the about box from a part common to all platforms and a part on where the
 * library licences are. The overload without arguments fills in the platform and the folder of the
 * running program.
 */
#include "AboutText.h"

#include <QCoreApplication>

namespace shell {

QString aboutText(NoticesPlace place, const QString& programFolder)
{
    const QString program =
        QStringLiteral("Dorvane - Zelvo Programável v %1\n\n"
                       "Licença: GNU General Public License, versão 3 ou posterior "
                       "(GPL-3.0-or-later).\n"
                       "Este programa vem sem nenhuma garantia.\n\n")
            .arg(QStringLiteral(ZELVO_VERSION));
    // The packages' paths are fixed, so programFolder plays no part in this branch.
    if (place == NoticesPlace::DebianPackages)
        return program + QStringLiteral("As licenças do Qt, do QCustomPlot e das outras "
                                        "bibliotecas vêm com os pacotes do Debian, cada uma em "
                                        "/usr/share/doc/<pacote>/copyright; a deste programa, "
                                        "em /usr/share/doc/zelvo/copyright.");
    // Written out with backslashes whatever builds the text, as Explorer shows the folder.
    const QString folder = QString(programFolder).replace(u'/', u'\\');
    // The folder goes into this second text only, as arg binds before the +. "C:/Zelvo" is shown
    // as C:\Zelvo\licences.
    return program + QStringLiteral("As licenças do Qt, do QCustomPlot e dos outros componentes "
                                    "que o programa traz estão na pasta\n%1\\licences\n"
                                    "(o índice é INDEX.txt); o arquivo CODIGO-FONTE.txt, ao "
                                    "lado do programa, diz onde está o código-fonte.")
                         .arg(folder);
}

QString aboutText()
{
    // applicationDirPath needs the application object to exist already.
    return aboutText(ThisPlatformNotices, QCoreApplication::applicationDirPath());
}

} // namespace shell

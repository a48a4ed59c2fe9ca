// Ajuda → Sobre on each platform: where a user finds the licences of what the program runs with.

#include "AboutText.h"

#include <QTest>

// Compares the whole text, not fragments, so a change to any sentence, line break or path of the
// box has to be made here too.
class AboutTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesWhereTheLicencesAre_data()
    {
        // The place and the program's folder are plain arguments, so the rows for Debian and
        // Windows both run whatever platform the test is built on.
        QTest::addColumn<shell::NoticesPlace>("place");
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<QString>("notices");
        QTest::newRow("Linux: Debian's packages")
            << shell::NoticesPlace::DebianPackages << "/usr/bin"
            << "As licenças do Qt, do QCustomPlot e das outras bibliotecas vêm com os pacotes do "
               "Debian, cada uma em /usr/share/doc/<pacote>/copyright; a deste programa, em "
               "/usr/share/doc/zelvo/copyright.";
        // The folder goes in with forward slashes and must come out with backslashes.
        // QDir::toNativeSeparators changes nothing outside Windows, so it would not satisfy this
        // row there.
        QTest::newRow("Windows: installed")
            << shell::NoticesPlace::BesideProgram << "C:/Program Files/Zelvo Programável"
            << "As licenças do Qt, do QCustomPlot e dos outros componentes que o programa traz "
               "estão na pasta\nC:\\Program Files\\Zelvo Programável\\licences\n(o índice é "
               "INDEX.txt); o arquivo CODIGO-FONTE.txt, ao lado do programa, diz onde está o "
               "código-fonte.";
        // Both leading slashes of a share must survive: //oficina/programas/zelvo becomes
        // \\oficina\programas\zelvo, followed by \licences.
        QTest::newRow("Windows: unzipped on a share")
            << shell::NoticesPlace::BesideProgram << "//oficina/programas/zelvo"
            << "As licenças do Qt, do QCustomPlot e dos outros componentes que o programa traz "
               "estão na pasta\n\\\\oficina\\programas\\zelvo\\licences\n(o índice é "
               "INDEX.txt); o arquivo CODIGO-FONTE.txt, ao lado do programa, diz onde está o "
               "código-fonte.";
    }

    void namesWhereTheLicencesAre()
    {
        QFETCH(shell::NoticesPlace, place);
        QFETCH(QString, programFolder);
        QFETCH(QString, notices);
        // ZELVO_VERSION is joined to its neighbours at compile time, so it must be defined as a
        // string literal.
        QCOMPARE(shell::aboutText(place, programFolder),
                 QStringLiteral("Dorvane - Zelvo Programável v " ZELVO_VERSION "\n\n"
                                "Licença: GNU General Public License, versão 3 ou posterior "
                                "(GPL-3.0-or-later).\n"
                                "Este programa vem sem nenhuma garantia.\n\n") +
                     notices);
    }
};

QTEST_APPLESS_MAIN(AboutTextTest)
#include "tst_about_text.moc"

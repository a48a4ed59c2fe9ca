// The file types the package declares, through shared-mime-info's own database built from them
// in a folder of the test's: a settings file by its name, a value log by its header line as a
// kind of CSV, and any other CSV file left plain text/csv; and the launcher takes both types.

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class FileTypesTest : public QObject {
    Q_OBJECT

    QTemporaryDir data;

    QString writeFile(const QString& name, const QByteArray& text)
    {
        QFile file(data.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(text);
        return file.fileName();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir(data.path()).mkpath(QStringLiteral("mime/packages")));
        QVERIFY(QFile::copy(QStringLiteral(ZELVO_MIME_XML),
                            data.filePath(QStringLiteral("mime/packages/zelvo.xml"))));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml"),
                            data.filePath(QStringLiteral("mime/packages/freedesktop.org.xml"))));
        // The database is read from this folder alone, from its first use on.
        qputenv("XDG_DATA_DIRS", data.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", data.filePath(QStringLiteral("home")).toLocal8Bit());
        QProcess update;
        update.start(QStringLiteral("update-mime-database"),
                     {data.filePath(QStringLiteral("mime"))});
        QVERIFY(update.waitForFinished(60'000));
        QCOMPARE(update.exitCode(), 0);
        QCOMPARE(update.readAllStandardError(), QByteArray()); // no remark on the XML
    }

    void recognises_data()
    {
        const QByteArray header = "hora,segundos,endereco,correcao_pct,temperatura_c,map_v,"
                                  "lambda_mv,rpm,injecao_ms,fator_rpm,bytes_hex\n";
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("type");
        QTest::newRow("a value log") << "registro.csv" << header << "text/x-zelvo-value-log";
        QTest::newRow("a value log without an extension")
            << "registro" << header << "text/x-zelvo-value-log";
        QTest::newRow("a value log with semicolons")
            << "registro.csv" << QByteArray(header).replace(',', ';') << "text/x-zelvo-value-log";
        QTest::newRow("a spreadsheet's CSV with semicolons")
            << "planilha.csv" << QByteArray("hora;valor\n1;2\n") << "text/csv";
        QTest::newRow("a spreadsheet's CSV")
            << "planilha.csv" << QByteArray("hora,valor\n1,2\n") << "text/csv";
        QTest::newRow("a settings file")
            << "Gol 1.6.zelvo" << QByteArray("{\"formato\": 1}") << "application/x-zelvo-settings";
    }

    void recognises()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, text);
        QFETCH(QString, type);
        const QMimeType found = QMimeDatabase().mimeTypeForFile(writeFile(name, text));
        QCOMPARE(found.name(), type);
        if (type == QStringLiteral("text/x-zelvo-value-log"))
            QVERIFY(found.inherits(QStringLiteral("text/csv")));
    }

    void theLauncherTakesBothTypes()
    {
        QFile desktop(QStringLiteral(ZELVO_DESKTOP_FILE));
        QVERIFY(desktop.open(QIODevice::ReadOnly));
        const QString entry = QString::fromUtf8(desktop.readAll());
        QVERIFY(entry.contains(
            QStringLiteral("\nMimeType=application/x-zelvo-settings;text/x-zelvo-value-log;\n")));
        QVERIFY(entry.contains(QStringLiteral("\nExec=zelvo %f\n")));
    }
};

QTEST_GUILESS_MAIN(FileTypesTest)
#include "tst_file_types.moc"

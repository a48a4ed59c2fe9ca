// What the settings document holds across connections, reads, writes and re-reads.

#include "SettingsDocument.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const VehicleRecord CarA{QStringLiteral("ABC1D23"), QStringLiteral("Gol"), {}, {}};
const VehicleRecord CarB{QStringLiteral("XYZ9876"), {}, QStringLiteral("Ana"), {}};

// Plays steps on document: "connect", "disconnect", "read", "confirm A|B|empty", "file A|B|none",
// and how exchanges went: "fail", "live", "livefail", "distrust", "portclosed".
void play(SettingsDocument& document, const QStringList& steps)
{
    const auto record = [](const QString& name) -> std::optional<VehicleRecord> {
        if (name == u"A")
            return CarA;
        if (name == u"B")
            return CarB;
        if (name == u"empty")
            return VehicleRecord{};
        return std::nullopt;
    };
    for (const QString& step : steps) {
        const QString what = step.section(u' ', 0, 0);
        const QString which = step.section(u' ', 1);
        if (what == u"connect")
            document.connect(QStringLiteral("ttyUSB0"), QStringLiteral("2.7"));
        else if (what == u"disconnect")
            document.disconnect();
        else if (what == u"read")
            document.takeRead(SettingsBytes{});
        else if (what == u"confirm")
            document.confirmVehicle(record(which));
        else if (what == u"file")
            document.setVehicle(record(which));
        else if (what == u"fail")
            document.exchangeFailed();
        else if (what == u"live")
            document.liveAnswered();
        else if (what == u"livefail")
            document.liveReadoutFailed();
        else if (what == u"distrust")
            document.distrust();
        else if (what == u"portclosed")
            document.setPortOpen(false);
        else
            QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
    }
}

SettingsBytes block(std::uint8_t fill)
{
    SettingsBytes bytes{};
    bytes.fill(fill);
    return bytes;
}

} // namespace

class SettingsDocumentTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Whatever was read on the last connection is not this module's: nothing agrees with a
    // module until it is read.
    void aNewConnectionForgetsWhatWasRead()
    {
        SettingsDocument document;
        document.connect(QStringLiteral("ttyUSB0"), QStringLiteral("2.7"));
        QCOMPARE(document.editBaseline(), std::nullopt); // nothing known: nothing is an edit
        document.takeRead(block(0x10));
        QVERIFY(document.settingsRead());
        QCOMPARE(document.blockFirmware(), QStringLiteral("2.7"));
        QVERIFY(document.held().agreesWith(block(0x10)));

        document.connect(QStringLiteral("ttyUSB0"), QStringLiteral("2.8"));
        QVERIFY(!document.settingsRead());
        QVERIFY(!document.held().agreesWith(block(0x10)));
        QCOMPARE(document.block(), block(0x10)); // the window's unshown bytes stay until a Ler
        QCOMPARE(document.connection()->firmware, QStringLiteral("2.8"));
        // Shown as the previous module's, and saved with where they came from.
        QVERIFY(document.showsPreviousModule());
        QCOMPARE(document.blockPort(), QStringLiteral("ttyUSB0"));
        QCOMPARE(document.blockFirmware(), QStringLiteral("2.7"));
        // What was typed over them is told from them.
        QCOMPARE(document.editBaseline(), std::optional(block(0x10)));

        document.disconnect();
        QVERIFY(!document.connection());
        document.connect(QStringLiteral("ttyUSB1"), QStringLiteral("2.8"));
        QVERIFY(document.showsPreviousModule());
        document.takeRead(block(0x20));
        QVERIFY(!document.showsPreviousModule());
        QCOMPARE(document.blockPort(), QStringLiteral("ttyUSB1"));
        QCOMPARE(document.editBaseline(), std::optional(block(0x20)));
    }

    // After a reset or a learning: the module's own bytes may move (the learnt bits, byte 1),
    // the bytes the tool sets may not.
    void aRereadIsAdoptedOnlyFromTheSameModule_data()
    {
        QTest::addColumn<bool>("readBefore");
        QTest::addColumn<std::size_t>("changedByte");
        QTest::addColumn<int>("expected");
        QTest::newRow("learnt bits moved")
            << true << settings::FeatureByte << int(SettingsDocument::Reread::Adopted);
        QTest::newRow("a field differs")
            << true << settings::StartInjection << int(SettingsDocument::Reread::OtherModule);
        QTest::newRow("no Ler on this connection")
            << false << settings::StartInjection << int(SettingsDocument::Reread::NotCompared);
    }

    void aRereadIsAdoptedOnlyFromTheSameModule()
    {
        QFETCH(bool, readBefore);
        QFETCH(std::size_t, changedByte);
        QFETCH(int, expected);
        SettingsDocument document;
        document.connect(QStringLiteral("ttyUSB0"), QStringLiteral("2.7"));
        if (readBefore)
            document.takeRead(block(0x10));
        SettingsBytes reread = block(0x10);
        reread[changedByte] ^= feature::MapProgrammed;

        QCOMPARE(int(document.takeReread(reread)), expected);
        QCOMPARE(document.learnt(), reread[settings::FeatureByte]); // the lights show it anyway
        const bool adopted = expected == int(SettingsDocument::Reread::Adopted);
        QCOMPARE(document.block() == reread, adopted);
        QCOMPARE(document.settingsRead(), readBefore && adopted);
    }

    // The mixture written alone goes into the block Gravar writes from, verified or not; a
    // verified one is what the module holds, an unconfirmed one what it may hold.
    void theMixtureWrittenAloneIsKept_data()
    {
        QTest::addColumn<bool>("verified");
        QTest::newRow("verified") << true;
        QTest::newRow("unconfirmed") << false;
    }

    void theMixtureWrittenAloneIsKept()
    {
        QFETCH(bool, verified);
        SettingsDocument document;
        document.connect(QStringLiteral("ttyUSB0"), QStringLiteral("2.7"));
        document.takeRead(block(0x10));
        SettingsBytes written = block(0x10);
        written[settings::MixtureCorrection] = 0x1F;
        document.takeMixture(written, verified);
        QCOMPARE(document.block()[settings::MixtureCorrection], 0x1F);
        QCOMPARE(document.held().confirmed() == written, verified);
        QVERIFY(document.held().agreesWith(written));
        QCOMPARE(document.held().agreesWith(block(0x10)), !verified);
    }

    // The car a window's settings belong to, and the one a Ler's backup may name: only what
    // the installer confirmed on this connection.
    void theCarFollowsConnectionsReadsAndFiles_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<std::optional<VehicleRecord>>("vehicle");
        QTest::addColumn<std::optional<VehicleRecord>>("moduleVehicle");
        const std::optional<VehicleRecord> none;
        const auto row = [](const char* name, const char* steps) {
            return std::ref(QTest::newRow(name) << QString::fromLatin1(steps).split(u','));
        };
        row("confirmed on the connection", "connect,confirm A")
            << std::optional(CarA) << std::optional(CarA);
        row("confirmed, then read", "connect,confirm A,read")
            << std::optional(CarA) << std::optional(CarA);
        row("confirmed before the read of a later connection", "connect,read,confirm A,read")
            << std::optional(CarA) << std::optional(CarA);
        row("a new connection: the record stays with the settings shown",
            "connect,confirm A,connect")
            << std::optional(CarA) << none;
        row("a new connection and its Ler: the last car's record is gone",
            "connect,confirm A,read,connect,read")
            << none << none;
        row("disconnected", "connect,confirm A,disconnect") << std::optional(CarA) << none;
        row("confirmed offline: no module's", "confirm A") << std::optional(CarA) << none;
        row("confirmed offline, then connected and read", "confirm A,connect,read") << none << none;
        row("a file's car", "connect,read,file B") << std::optional(CarB) << none;
        row("a file of another car than the one confirmed", "connect,confirm A,file B")
            << std::optional(CarB) << none;
        row("a file of the car confirmed", "connect,confirm A,file A,read")
            << std::optional(CarA) << std::optional(CarA);
        row("a file that names no car", "connect,confirm A,file none") << none << none;
        row("an empty record is none", "connect,confirm empty") << none << none;
        row("an empty file record is none", "file empty") << none << none;
    }

    void theCarFollowsConnectionsReadsAndFiles()
    {
        QFETCH(QStringList, steps);
        QFETCH(std::optional<VehicleRecord>, vehicle);
        QFETCH(std::optional<VehicleRecord>, moduleVehicle);
        SettingsDocument document;
        play(document, steps);
        QCOMPARE(document.vehicle(), vehicle);
        QCOMPARE(document.moduleVehicle(), moduleVehicle);
    }

    // What the buttons may do, the sync light and the status line's state, from how the
    // exchanges with the module went.
    void theLinkFollowsTheExchanges_data()
    {
        using LinkState = SettingsDocument::LinkState;
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("allowed"); // R(ead) W(rite) P(rogram) S(ync lit)
        const auto row = [](const char* steps, LinkState state, const char* allowed) {
            QTest::newRow(steps) << QString::fromLatin1(steps).split(u',', Qt::SkipEmptyParts)
                                 << int(state) << QString::fromLatin1(allowed);
        };
        row("", LinkState::NotConnected, "");
        row("connect", LinkState::Connected, "RP");
        row("connect,read", LinkState::SettingsRead, "RWP");
        row("connect,read,live", LinkState::SettingsRead, "RWPS");
        // Ler's settings exchange fails: Gravar waits for a Ler, the lights stay.
        row("connect,read,live,fail", LinkState::LinkLost, "RPS");
        row("connect,read,live,fail,live", LinkState::Connected, "RPS");
        row("connect,read,live,fail,read", LinkState::SettingsRead, "RWPS");
        // The periodic readout fails: nothing is written or programmed until a Ler.
        row("connect,read,live,livefail", LinkState::LinkLost, "R");
        row("connect,read,live,livefail,live", LinkState::Connected, "RS");
        row("connect,read,livefail,read", LinkState::SettingsRead, "RWP");
        row("connect,read,live,distrust", LinkState::Connected, "RP");
        row("connect,read,live,fail,distrust", LinkState::Connected, "RP");
        row("connect,read,livefail,connect", LinkState::Connected, "RP");
        row("connect,read,live,disconnect", LinkState::NotConnected, "");
    }

    void theLinkFollowsTheExchanges()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, state);
        QFETCH(QString, allowed);
        SettingsDocument document;
        play(document, steps);
        QCOMPARE(int(document.linkState()), state);
        QCOMPARE(document.mayRead(), allowed.contains(u'R'));
        QCOMPARE(document.mayWrite(), allowed.contains(u'W'));
        QCOMPARE(document.mayProgram(), allowed.contains(u'P'));
        QCOMPARE(document.liveInStep(), allowed.contains(u'S'));
    }

    // A device found gone closes the port: the connection is no longer shown as open, and the
    // next connection opens it again.
    void aClosedPortHidesTheConnection()
    {
        SettingsDocument document;
        QSignalSpy changed(&document, &SettingsDocument::moduleChanged);
        play(document, {"connect", "read", "portclosed"});
        QCOMPARE(document.openConnection(), std::nullopt);
        QCOMPARE(document.connection()->port, QStringLiteral("ttyUSB0"));
        QCOMPARE(changed.size(), 3);
        play(document, {"connect"});
        QCOMPARE(document.openConnection()->port, QStringLiteral("ttyUSB0"));
    }

    // A field's text is an edit only when the module would get other bytes from it; the text
    // the tool put there goes back as the bytes it came from, even where encoding it again
    // would round elsewhere.
    void editsFollowTheTextsAndTheBytesTheyComeFrom()
    {
        SettingsDocument document;
        document.connect(QStringLiteral("ttyUSB0"), QStringLiteral("2.7"));
        SettingsBytes read = block(0x10);
        settingBytes(SettingField::tempo_ajuste, read)[0] = 238;
        document.takeRead(read);
        document.showSettings(read);
        QVERIFY(!document.hasUnwrittenChanges());
        QCOMPARE(document.encoded().block, read);
        QVERIFY(document.encoded().unencodable.empty());

        QSignalSpy edits(&document, &SettingsDocument::editsChanged);
        QSignalSpy texts(&document, &SettingsDocument::fieldTextChanged);
        const QString shown = document.fieldText(SettingField::tempo_ajuste);
        document.editFieldText(SettingField::tempo_ajuste, shown + QStringLiteral(" "));
        QCOMPARE(texts.size(), 1);
        QVERIFY(document.edits().field(SettingField::tempo_ajuste)); // encoded anew: it rounds
        document.editFieldText(SettingField::tempo_ajuste, shown);
        QVERIFY(!document.hasUnwrittenChanges());
        QCOMPARE(document.encoded().block, read);
        QCOMPARE(edits.size(), 2);

        document.editFieldText(SettingField::limite_corr, QStringLiteral("abc"));
        QVERIFY(document.edits().field(SettingField::limite_corr));
        QCOMPARE(document.encoded().unencodable,
                 (std::vector<std::optional<SettingField>>{SettingField::limite_corr}));
        document.editIdleSpeed(QStringLiteral("x"));
        QVERIFY(document.edits().idleSpeed);
        // In Gravar's order, the idle speed second: the first is what Gravar answers.
        QCOMPARE(document.encoded().unencodable, (std::vector<std::optional<SettingField>>{
                                                     std::nullopt, SettingField::limite_corr}));

        document.setFeatureFlags(read[settings::FeatureByte] ^ feature::ColdEngine);
        QCOMPARE(document.edits().switches, feature::ColdEngine);
    }

    // Without anything the module holds, nothing shown is an edit.
    void nothingIsAnEditWithoutABaseline()
    {
        SettingsDocument document;
        document.editFieldText(SettingField::tempo_partida, QStringLiteral("1234"));
        document.setFeatureFlags(0xFF);
        QVERIFY(!document.hasUnwrittenChanges());
    }

    void aFileOpenedOfflineIsTheBaselineButNoRead()
    {
        SettingsDocument document;
        document.takeFile(block(0x20), QStringLiteral("2.6"));
        QVERIFY(!document.settingsRead());
        QCOMPARE(document.held().confirmed(), block(0x20));
        QCOMPARE(document.blockFirmware(), QStringLiteral("2.6"));
        // A file is no module: connecting after it shows no previous module's values.
        QCOMPARE(document.blockPort(), QString());
        document.connect(QStringLiteral("ttyUSB0"), QStringLiteral("2.7"));
        QVERIFY(!document.showsPreviousModule());
    }
};

QTEST_GUILESS_MAIN(SettingsDocumentTest)

#include "tst_settings_document.moc"

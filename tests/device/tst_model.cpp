// What the model of the module holds across connections, reads, writes and re-reads.

#include "ModuleModel.h"

#include <QTest>

namespace {

const VehicleRecord CarA{QStringLiteral("ABC1D23"), QStringLiteral("Gol"), {}, {}};
const VehicleRecord CarB{QStringLiteral("XYZ9876"), {}, QStringLiteral("Ana"), {}};

// Plays steps on model: "connect", "disconnect", "read", "confirm A|B|empty", "file A|B|none".
void play(ModuleModel& model, const QStringList& steps)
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
            model.connect(QStringLiteral("ttyUSB0"), QStringLiteral("2.7"));
        else if (what == u"disconnect")
            model.disconnect();
        else if (what == u"read")
            model.takeRead(SettingsBytes{});
        else if (what == u"confirm")
            model.confirmVehicle(record(which));
        else if (what == u"file")
            model.setVehicle(record(which));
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

class ModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Whatever was read on the last connection is not this module's: nothing agrees with a
    // module until it is read.
    void aNewConnectionForgetsWhatWasRead()
    {
        ModuleModel model;
        model.connect(QStringLiteral("ttyUSB0"), QStringLiteral("2.7"));
        QCOMPARE(model.editBaseline(), std::nullopt); // nothing known: nothing is an edit
        model.takeRead(block(0x10));
        QVERIFY(model.settingsRead());
        QCOMPARE(model.blockFirmware(), QStringLiteral("2.7"));
        QVERIFY(model.held().agreesWith(block(0x10)));

        model.connect(QStringLiteral("ttyUSB0"), QStringLiteral("2.8"));
        QVERIFY(!model.settingsRead());
        QVERIFY(!model.held().agreesWith(block(0x10)));
        QCOMPARE(model.block(), block(0x10)); // the window's unshown bytes stay until a Ler
        QCOMPARE(model.connection()->firmware, QStringLiteral("2.8"));
        // Shown as the previous module's, and saved with where they came from.
        QVERIFY(model.showsPreviousModule());
        QCOMPARE(model.blockPort(), QStringLiteral("ttyUSB0"));
        QCOMPARE(model.blockFirmware(), QStringLiteral("2.7"));
        // What was typed over them is told from them.
        QCOMPARE(model.editBaseline(), std::optional(block(0x10)));

        model.disconnect();
        QVERIFY(!model.connection());
        model.connect(QStringLiteral("ttyUSB1"), QStringLiteral("2.8"));
        QVERIFY(model.showsPreviousModule());
        model.takeRead(block(0x20));
        QVERIFY(!model.showsPreviousModule());
        QCOMPARE(model.blockPort(), QStringLiteral("ttyUSB1"));
        QCOMPARE(model.editBaseline(), std::optional(block(0x20)));
    }

    // After a reset or a learning: the module's own bytes may move (the learnt bits, byte 1),
    // the bytes the tool sets may not.
    void aRereadIsAdoptedOnlyFromTheSameModule_data()
    {
        QTest::addColumn<bool>("readBefore");
        QTest::addColumn<std::size_t>("changedByte");
        QTest::addColumn<int>("expected");
        QTest::newRow("learnt bits moved")
            << true << settings::FeatureByte << int(ModuleModel::Reread::Adopted);
        QTest::newRow("a field differs")
            << true << settings::StartInjection << int(ModuleModel::Reread::OtherModule);
        QTest::newRow("no Ler on this connection")
            << false << settings::StartInjection << int(ModuleModel::Reread::NotCompared);
    }

    void aRereadIsAdoptedOnlyFromTheSameModule()
    {
        QFETCH(bool, readBefore);
        QFETCH(std::size_t, changedByte);
        QFETCH(int, expected);
        ModuleModel model;
        model.connect(QStringLiteral("ttyUSB0"), QStringLiteral("2.7"));
        if (readBefore)
            model.takeRead(block(0x10));
        SettingsBytes reread = block(0x10);
        reread[changedByte] ^= feature::MapProgrammed;

        QCOMPARE(int(model.takeReread(reread)), expected);
        QCOMPARE(model.learnt(), reread[settings::FeatureByte]); // the lights show it anyway
        const bool adopted = expected == int(ModuleModel::Reread::Adopted);
        QCOMPARE(model.block() == reread, adopted);
        QCOMPARE(model.settingsRead(), readBefore && adopted);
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
        ModuleModel model;
        model.connect(QStringLiteral("ttyUSB0"), QStringLiteral("2.7"));
        model.takeRead(block(0x10));
        SettingsBytes written = block(0x10);
        written[settings::MixtureCorrection] = 0x1F;
        model.takeMixture(written, verified);
        QCOMPARE(model.block()[settings::MixtureCorrection], 0x1F);
        QCOMPARE(model.held().confirmed() == written, verified);
        QVERIFY(model.held().agreesWith(written));
        QCOMPARE(model.held().agreesWith(block(0x10)), !verified);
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
        ModuleModel model;
        play(model, steps);
        QCOMPARE(model.vehicle(), vehicle);
        QCOMPARE(model.moduleVehicle(), moduleVehicle);
    }

    void aFileOpenedOfflineIsTheBaselineButNoRead()
    {
        ModuleModel model;
        model.takeFile(block(0x20), QStringLiteral("2.6"));
        QVERIFY(!model.settingsRead());
        QCOMPARE(model.held().confirmed(), block(0x20));
        QCOMPARE(model.blockFirmware(), QStringLiteral("2.6"));
        // A file is no module: connecting after it shows no previous module's values.
        QCOMPARE(model.blockPort(), QString());
        model.connect(QStringLiteral("ttyUSB0"), QStringLiteral("2.7"));
        QVERIFY(!model.showsPreviousModule());
    }
};

QTEST_GUILESS_MAIN(ModelTest)

#include "tst_model.moc"

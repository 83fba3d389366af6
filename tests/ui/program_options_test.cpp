/*
 * Checks how the program reads its command line, and two helpers that turn text into what Qt
 * needs: a listening address and file dialog filters. The table tests come in pairs, where the
 * slot ending in _data fills the rows and the slot of the same name runs once for each row. Most
 * tests call the functions directly; the one with the bad scene file goes through runProgram() and
 * checks its exit code.
 */
#include "ui/program_options.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "ui/program.h"
#include "ui/qt_host.h"
#include "ui/remote_service.h"

using velmora::ui::OptionError;
using velmora::ui::parseOptions;
using velmora::ui::ProgramOptions;

// Qt Test keeps table values as QVariant, so the vector type must be declared to the meta-type
// system before addColumn and QFETCH use it.
Q_DECLARE_METATYPE(std::vector<std::string>)

class ProgramOptionsTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void parsesTheCommandLine_data() {
        // The first column is the input and the others are the expected results, fetched by these
        // names in the test. A string literal in a row is stored as a QString.
        QTest::addColumn<std::vector<std::string>>("args");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("headless");
        QTest::newRow("real hardware") << std::vector<std::string>{} << false << "" << false;
        QTest::newRow("demo") << std::vector<std::string>{"--demo"} << true << "" << false;
        QTest::newRow("scene after demo")
            << std::vector<std::string>{"--demo", "--scene", "a.scene"} << true << "a.scene"
            << false;
        // The scene comes before the --demo it depends on, so that rule can be judged only after
        // all arguments are read. This row also uses the "=" form of giving a value.
        QTest::newRow("scene before demo, headless")
            << std::vector<std::string>{"--scene=b.scene", "--headless", "--demo"} << true
            << "b.scene" << true;
    }
    void parsesTheCommandLine() {
        QFETCH(std::vector<std::string>, args);
        const ProgramOptions options = parseOptions(args);
        QTEST(options.demo, "demo");
        QTEST(QString::fromStdString(options.sceneFile), "scene");
        QTEST(options.headless, "headless");
    }

    void refusesWhatItDoesNotKnow_data() {
        QTest::addColumn<std::vector<std::string>>("args");
        QTest::newRow("unknown") << std::vector<std::string>{"--fast"};
        QTest::newRow("scene without demo") << std::vector<std::string>{"--scene", "a.scene"};
        // --demo is present here and in the next row, so the missing or empty file name is the
        // reason for the refusal.
        QTest::newRow("scene without file") << std::vector<std::string>{"--demo", "--scene"};
        QTest::newRow("empty scene name") << std::vector<std::string>{"--demo", "--scene="};
        QTest::newRow("remote without port") << std::vector<std::string>{"--remote"};
        QTest::newRow("remote port 0") << std::vector<std::string>{"--remote", "0"};
        // One above the largest port, 65535; the row with port 0 checks the other end of the
        // range.
        QTest::newRow("remote port too big") << std::vector<std::string>{"--remote=65536"};
        // A host name is refused here, while parsesTheRemoteAddress() accepts "localhost" and
        // numeric addresses.
        QTest::newRow("remote host name")
            << std::vector<std::string>{"--remote", "example.org:4532"};
        QTest::newRow("remote no address") << std::vector<std::string>{"--remote", ":4532"};
        QTest::newRow("remote not a port") << std::vector<std::string>{"--remote", "45x2"};
        // --demo and --soapy each choose a receiver, so together they are refused although each is
        // complete.
        QTest::newRow("two receivers")
            << std::vector<std::string>{"--demo", "--soapy", "driver=rtlsdr"};
        QTest::newRow("soapy without arguments") << std::vector<std::string>{"--soapy"};
        QTest::newRow("settle without soapy") << std::vector<std::string>{"--settle", "5"};
        // The receiver is given properly here and in the next row, which leaves the settling time
        // as the cause.
        QTest::newRow("settle not milliseconds")
            << std::vector<std::string>{"--soapy=driver=rtlsdr", "--settle", "fast"};
        QTest::newRow("settle too long")
            << std::vector<std::string>{"--soapy=driver=rtlsdr", "--settle=20000"};
        QTest::newRow("sound card with the SDR")
            << std::vector<std::string>{"--soapy", "driver=rtlsdr", "--audio-device", "hw:1"};
        QTest::newRow("replay on the simulated receiver")
            << std::vector<std::string>{"--demo", "--replay", "a.sigmf-meta"};
        QTest::newRow("replay without a file") << std::vector<std::string>{"--replay"};
        QTest::newRow("record without a file") << std::vector<std::string>{"--record="};
        QTest::newRow("unpaced sound card") << std::vector<std::string>{"--unpaced"};
    }

    // An SDR by its SoapySDR arguments (which hold "="), its settling time, a sound card.
    void parsesTheReceiverChoice() {
        const ProgramOptions sdr =
            parseOptions({"--soapy", "driver=remote,remote=10.0.0.2", "--settle=2.5"});
        QCOMPARE(sdr.soapy, std::string("driver=remote,remote=10.0.0.2"));
        // The option is in milliseconds and may have a fraction: 2.5 becomes 2500 microseconds.
        QCOMPARE(sdr.settle, std::optional(std::chrono::microseconds(2500)));
        // Only the first "=" parts the option from its value; the second belongs to the value,
        // leaving "driver=rtlsdr".
        QCOMPARE(parseOptions({"--soapy=driver=rtlsdr"}).soapy, std::string("driver=rtlsdr"));
        QCOMPARE(parseOptions({"--audio-device", "hw:CARD=PCH,DEV=0"}).audioDevice,
                 std::string("hw:CARD=PCH,DEV=0"));
        // Without the option the value stays unset, which a caller can tell from a settling time
        // of zero.
        QVERIFY(!parseOptions({}).settle);
        const ProgramOptions replay = parseOptions({"--replay=a.sigmf-meta", "--record", "b"});
        QCOMPARE(replay.replay, std::string("a.sigmf-meta"));
        QCOMPARE(replay.record, std::string("b"));
    }
    void refusesWhatItDoesNotKnow() {
        QFETCH(std::vector<std::string>, args);
        // Another type of exception, or none, fails the row.
        QVERIFY_THROWS_EXCEPTION(OptionError, parseOptions(args));
    }

    // "--remote [ADDRESS:]PORT": 127.0.0.1 unless an address is given.
    void parsesTheRemoteAddress_data() {
        QTest::addColumn<QString>("arg");
        QTest::addColumn<QString>("where");
        QTest::newRow("port") << "4532"
                              << "127.0.0.1:4532";
        QTest::newRow("address and port") << "192.168.1.20:4600"
                                          << "192.168.1.20:4600";
        QTest::newRow("every address") << "0.0.0.0:4532"
                                       << "0.0.0.0:4532";
        // The name is turned into the IPv4 loopback address, not kept as text.
        QTest::newRow("localhost") << "localhost:4533"
                                   << "127.0.0.1:4533";
        // The brackets keep the colons of an IPv6 address apart from the one before the port.
        QTest::newRow("IPv6") << "[::1]:4532"
                              << "[::1]:4532";
    }
    void parsesTheRemoteAddress() {
        QFETCH(QString, arg);
        // The parser keeps the argument as it was typed; parseRemoteAddress() fills in the default
        // address and converts it.
        QCOMPARE(parseOptions({"--remote", arg.toStdString()}).remote, arg.toStdString());
        const auto where = velmora::ui::parseRemoteAddress(arg);
        QVERIFY(where.has_value());
        QTEST(where->toString(), "where");
    }

    // A scene file that cannot be read ends the program before any window opens.
    void badSceneFileFails() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.scene"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first line is well formed and the second has a word where a number belongs, so a
        // reader that stopped after one good line would miss the error.
        file.write("signal 7000000 -30\nsignal seven -30\n");
        // Closing writes out the buffered text before runProgram() reads the file by its path.
        file.close();
        ProgramOptions options;
        options.demo = true;
        options.sceneFile = path.toStdString();
        // argv needs writable strings and a null pointer at its end, hence the array instead of a
        // literal.
        char name[] = "velmora";
        char* argv[] = {name, nullptr};
        QCOMPARE(velmora::ui::runProgram(options, 1, argv), 2);
    }

    // Pipe-separated filters become Qt's, the last one preselected; "*.*" shows every file.
    void fileFilters() {
        // The text is read in pairs of label and pattern. Two pairs give two filters joined by
        // ";;", and the label's "(*.*)" becomes "(*)", since Qt's "*.*" would ask for a dot in the
        // name.
        const velmora::ui::QtFileFilter f =
            velmora::ui::qtFileFilter("All Files (*.*)|*.*|Spectrum Analyzer Files (*.csv)|*.csv");
        QCOMPARE(f.filters, QStringLiteral("All Files (*);;Spectrum Analyzer Files (*.csv)"));
        QCOMPARE(f.selected, QStringLiteral("Spectrum Analyzer Files (*.csv)"));
        // A filter without a pipe is passed through unchanged.
        QCOMPARE(velmora::ui::qtFileFilter("Images (*.png)").filters,
                 QStringLiteral("Images (*.png)"));
    }
};

QTEST_MAIN(ProgramOptionsTest)
#include "program_options_test.moc"

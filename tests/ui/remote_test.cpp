// The rigctl service on the main window, on the real control libraries and the simulated
// receiver, spoken to over 127.0.0.1 by Hamlib's own client and by a plain socket.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "core/loaded_controls.h"
#include "core/main_panel.h"
#include "instrument/instrument.h"
#include "measure/calibration.h"
#include "sim/simulation.h"
#include "sim/wideband_device.h"
#include "ui/qt_host.h"
#include "ui/remote_service.h"

namespace {

using velmora::ui::RemoteAddress;
using velmora::ui::RemoteService;

constexpr double kLo = 7100000;
// In the 24 KHz span above the LO, off the bin grid.
constexpr double kCarrierHz = kLo + 9876.5;
constexpr double kCarrierDbfs = -30;

// The level the window shows for a carrier of `dbfs` on a bin (Blackman-Harris window): a
// full-scale cosine gives 20 log10(32767 x 512 x 0.35875 / 256) + 12.041 dB above -100 dB.
double shownLevelDb(double dbfs) {
    return dbfs + 20 * std::log10(32767.0 * 512 * 0.35875 / 256) + 12.041 - 100;
}

// The main window's logic as the program builds it, without the view, with the rigctl service
// listening on a free port of 127.0.0.1. Clicks a request asks for later run from the event
// loop, as in the program.
struct RemoteWindow {
    explicit RemoteWindow(const sim::Scene& scene)
        : wideband(scene, false, dongle()),
          host(false),
          logic(host, setup()),
          panel(&logic.panel()),
          remote(logic, [this](std::string, std::function<void()> action) {
              QTimer::singleShot(0, &remote.server(), std::move(action));
          }) {}

    velmora::InstrumentSetup setup() {
        velmora::InstrumentSetup setup;
        setup.programFolder = folder.path().toStdString();
        setup.controlsFolder = QCoreApplication::applicationDirPath().toStdString();
        setup.hardware = "sim";
        setup.soundInput = [] { return sim::makeSoundInput(); };
        setup.wideband = [this] { return &wideband; };
        return setup;
    }
    // The same scene at a dongle's rate, down to HF.
    static sim::DongleModel dongle() {
        sim::DongleModel model;
        model.lowHz = 100e3;
        return model;
    }

    quint16 port() { return remote.server().port(); }

    QTemporaryDir folder;
    sim::WidebandDevice wideband;
    velmora::ui::QtHost host;
    velmora::Instrument logic;
    velmora::PanelModel* panel;
    RemoteService remote;
};

// A client on a plain socket.
class Client {
  public:
    bool connectTo(quint16 port) {
        socket_.connectToHost(QHostAddress::LocalHost, port);
        return QTest::qWaitFor(
            [this] { return socket_.state() == QAbstractSocket::ConnectedState; }, 5000);
    }
    void send(const QByteArray& bytes) { socket_.write(bytes); }
    // What arrives until `lines` lines are in, or the server closes, or the time is up.
    QByteArray receive(int lines, int ms = 5000) {
        (void)QTest::qWaitFor([&] { return received().count('\n') >= lines || closed(); }, ms);
        return received();
    }
    QByteArray ask(const QByteArray& request, int lines = 1, int ms = 5000) {
        reply_.clear();
        send(request);
        return receive(lines, ms);
    }
    bool closed() { return socket_.state() == QAbstractSocket::UnconnectedState; }
    bool waitClosed(int ms = 5000) {
        return QTest::qWaitFor([this] { return closed(); }, ms);
    }

  private:
    QByteArray& received() {
        reply_ += socket_.readAll();
        return reply_;
    }

    QTcpSocket socket_;
    QByteArray reply_;
};

}  // namespace

// Counts the traces the window publishes and runs `atCount` with the trace that reaches
// `count`.
struct TraceCounter : velmora::TraceSink {
    void traceMade(const velmora::Trace&) override {
        if (++seen == count)
            atCount();
    }
    int count = 0;
    std::function<void()> atCount;
    int seen = 0;
};

class RemoteTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<RemoteWindow> window;
    QString rigctl;

    velmora::StateRecord& st() { return window->logic.st(); }
    velmora::OscillatorState& dds() { return window->logic.oscillator().state(); }
    velmora::AcquisitionState& acq() { return window->logic.acquisition().state(); }
    velmora::StateRecord::Integer& sweepPoint() { return window->logic.sweep().state().SweepPt; }
    static QString clientsScript() { return QStringLiteral(VELMORA_REMOTE_CLIENTS); }

    // Runs Hamlib's rigctl on NET rigctl (model 2) against the window; its output.
    QByteArray runRigctl(const QStringList& commands, std::function<void()> whenDone = {}) {
        QProcess process;
        bool done = false;
        connect(&process, &QProcess::finished, [&] {
            done = true;
            if (whenDone)
                whenDone();
        });
        process.start(rigctl,
                      QStringList{QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"),
                                  QStringLiteral("127.0.0.1:%1").arg(window->port())} +
                          commands);
        // The window serves rigctl from this thread: the wait lets its events run.
        if (!QTest::qWaitFor([&] { return done; }, 30000)) {
            process.kill();
            process.waitForFinished();
            return "<rigctl did not finish>";
        }
        if (process.exitCode() != 0)
            return "<rigctl failed: " + process.readAllStandardError() + ">";
        return process.readAllStandardOutput();
    }

  private Q_SLOTS:
    void initTestCase() {
        rigctl = QStandardPaths::findExecutable(QStringLiteral("rigctl"));
        QVERIFY2(!rigctl.isEmpty(), "rigctl not found: scripts/setup installs libhamlib-utils");
    }

    void init() {
        sim::Scene scene;
        scene.signals.push_back({kCarrierHz, kCarrierDbfs, 0, 0});
        sim::startSimulation(scene, false);
        window = std::make_unique<RemoteWindow>(scene);
        QVERIFY(window->remote.start({QHostAddress(QHostAddress::LocalHost), 0}));
        QVERIFY(window->host.messages().empty());
    }

    void cleanup() { window.reset(); }

    // Hamlib's client sets the frequency (the window runs Set Freq, the board gets the word)
    // and reads it back in a new session.
    void rigctlSetsAndReadsTheFrequency() {
        QCOMPARE(runRigctl({QStringLiteral("F"), QStringLiteral("7100000")}), QByteArray());
        QCOMPARE(window->panel->text("Text2"), std::string("7,100,000"));
        QCOMPARE(dds().LoEntry, kLo);
        QCOMPARE(sim::boardState().tuningWord, std::stoul(dds().TuneHex, nullptr, 16));
        QCOMPARE(runRigctl({QStringLiteral("f")}), QByteArray("7100000\n"));
        QVERIFY(window->host.messages().empty());
    }

    // Run is started over the socket; while its loop goes on, rigctl reads the level of the
    // carrier in the span, and Stop ends the run.
    void rigctlReadsTheLevelWhileRunning() {
        QCOMPARE(runRigctl({QStringLiteral("F"), QStringLiteral("7100000")}), QByteArray());
        Client client;
        QVERIFY(client.connectTo(window->port()));
        // The run starts at the next turn of events: inside the wait for rigctl.
        client.send("\\velmora_set_run 1\n");

        bool runningWhenServed = false;
        const QByteArray level = runRigctl({QStringLiteral("l"), QStringLiteral("STRENGTH")}, [&] {
            runningWhenServed = st().RunFlag == 1;
            window->panel->click("btnStop");
        });
        QCOMPARE(client.receive(1), QByteArray("RPRT 0\n"));
        QVERIFY(runningWhenServed);
        QCOMPARE(st().RunFlag, 0);
        QVERIFY2(std::abs(level.trimmed().toDouble() - shownLevelDb(kCarrierDbfs)) <= 2.0,
                 level.constData());
        QCOMPARE(client.ask("\\velmora_get_run\n"), QByteArray("0\n"));
    }

    // The instrument's own commands: a span by its caption, one Run (one sweep on a wide
    // span), and the trace with the carrier where the sweep puts it.
    void sweepsASpanAndReadsTheTrace() {
        Client client;
        QVERIFY(client.connectTo(window->port()));
        QCOMPARE(client.ask("F 7100000\n\\velmora_set_span 192 KHz\n\\velmora_set_run 1\n", 3),
                 QByteArray("RPRT 0\nRPRT 0\nRPRT 0\n"));
        QVERIFY(QTest::qWaitFor([&] { return client.ask("\\velmora_get_run\n") == "0\n"; }, 30000));
        QCOMPARE(sweepPoint(), 512);
        std::istringstream trace(client.ask("\\velmora_get_trace\n").toStdString());
        std::vector<double> levels;
        for (double v; trace >> v;)
            levels.push_back(v);
        QCOMPARE(levels.size(), size_t(512));
        const auto peak = std::max_element(levels.begin(), levels.end()) - levels.begin();
        // 375 Hz a point from the LO.
        QVERIFY2(std::abs(peak - (kCarrierHz - kLo) / 375) <= 1.5, std::to_string(peak).c_str());
        QVERIFY(levels[peak] > -60);
        QCOMPARE(client.ask("+\\velmora_get_span\n", 3),
                 QByteArray("velmora_get_span:\nSpan:  192 KHz\nRPRT 0\n"));
    }

    // Hamlib's client tunes the LO; a Run started over the socket makes traces of the 24 KHz
    // span, and the measurement commands read the carrier of -30 dBFS from the shown trace: its
    // channel power, a peak table that lists it, the RBW of Blackman-Harris's table over 46.875 Hz
    // bins, the noise density of the simulated floor (-70 dBFS over 24 kHz), and with the window's
    // calibration the same in dBm.
    void rigctlTunesAndTheMeasurementsReadTheTrace() {
        QCOMPARE(runRigctl({QStringLiteral("F"), QStringLiteral("7100000")}), QByteArray());
        Client client;
        QVERIFY(client.connectTo(window->port()));
        // The run goes on inside whichever wait it starts in: the second trace, captured wholly
        // at the LO, stops it as a click on Stop would.
        TraceCounter traces;
        traces.count = 2;
        traces.atCount = [&] { window->panel->click("btnStop"); };
        window->logic.context().traces.add(traces);
        QCOMPARE(client.ask("\\velmora_set_span 24 KHz\n\\velmora_set_run 1\n", 2),
                 QByteArray("RPRT 0\nRPRT 0\n"));
        QVERIFY(QTest::qWaitFor([&] { return traces.seen >= 2 && st().RunFlag == 0; }, 10000));
        window->logic.context().traces.remove(traces);

        const QByteArray power = client.ask("\\velmora_get_channel_power 7108376.5 7111376.5\n");
        QVERIFY2(std::abs(power.trimmed().toDouble() - kCarrierDbfs) <= 0.2, power.constData());
        const QList<QByteArray> peak = client.ask("\\velmora_get_peaks 1\n").trimmed().split(' ');
        QCOMPARE(peak.size(), 2);
        QVERIFY2(std::abs(peak[0].toDouble() - kCarrierHz) <= 5, peak[0].constData());
        // The table's ENBW, 2.0064 bins for Blackman-Harris over 1023 intervals with its ends at 0.
        QCOMPARE(client.ask("\\velmora_get_rbw\n"), QByteArray("94.05\n"));
        const QByteArray noise = client.ask("\\velmora_get_noise 7104000\n");
        QVERIFY2(std::abs(noise.trimmed().toDouble() - (-70 - 10 * std::log10(24000.0))) <= 1.5,
                 noise.constData());

        window->remote.rig().readLevelScaleFrom([] {
            return velmora::measure::LevelScale{{true, -20}, 10};
        });
        QCOMPARE(client.ask("\\velmora_get_unit\n"), QByteArray("dBm\n"));
        const QByteArray dbm = client.ask("\\velmora_get_channel_power 7108376.5 7111376.5\n");
        QVERIFY2(std::abs(dbm.trimmed().toDouble() - (kCarrierDbfs - 10)) <= 0.2, dbm.constData());
    }

    // While the window sweeps in wideband, Hamlib's client moves the range's centre in hertz and
    // reads it back, and the trace read over the socket holds the carrier where the new range
    // puts it; Run is the wideband Run. The sweeps run in the window's loop, so the clients are
    // served from timers inside it.
    void rigctlTunesTheWidebandRange() {
        velmora::PanelModel& form = window->logic.wideband().form();
        form.setText("txtStart", "6,900,000");
        form.setText("txtStop", "7,300,000");
        form.setText("txtRbw", "2,000");
        QByteArray set, get, refused, running, stopped;
        std::string start;
        std::vector<double> levels;
        Client client;
        QVERIFY(client.connectTo(window->port()));
        QTimer::singleShot(100, [&] {
            set = runRigctl({QStringLiteral("F"), QStringLiteral("7150000")});
            start = form.text("txtStart");
            get = runRigctl({QStringLiteral("f")});
            refused = runRigctl({QStringLiteral("F"), QStringLiteral("1800000000")}).left(15);
            running = client.ask("\\velmora_get_run\n");
        });
        // A sweep of the new range has come when its Start label says so.
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            if (window->panel->captionOf("Label15") != "6,950,000" || !levels.empty())
                return;
            std::istringstream trace(client.ask("\\velmora_get_trace\n").toStdString());
            for (double v; trace >> v;)
                levels.push_back(v);
            stopped = client.ask("\\velmora_set_run 0\n");
        });
        poll.start(50);
        QTimer::singleShot(0, [this] { window->logic.wideband().run(); });
        QVERIFY(QTest::qWaitFor([&] { return !stopped.isEmpty(); }, 20000));
        QVERIFY(!window->logic.wideband().running());

        QCOMPARE(set, QByteArray());
        QCOMPARE(start, std::string("6,950,000"));
        QCOMPARE(get, QByteArray("7150000\n"));
        QCOMPARE(refused, QByteArray("set_freq: error"));
        QCOMPARE(running, QByteArray("1\n"));
        QCOMPARE(stopped, QByteArray("RPRT 0\n"));
        QCOMPARE(levels.size(), size_t(512));
        const auto peak = std::max_element(levels.begin(), levels.end()) - levels.begin();
        const double perPoint = 400000.0 / 512;
        QVERIFY2(std::abs(peak - (kCarrierHz - 6950000) / perPoint) <= 1.5,
                 std::to_string(peak).c_str());
        QVERIFY(levels[static_cast<size_t>(peak)] > -40);
    }

    // What logging programs poll besides the frequency, read by Hamlib's client.
    void rigctlReadsModeVfoPttAndSplit() {
        QCOMPARE(runRigctl({QStringLiteral("m"), QStringLiteral("v"), QStringLiteral("t"),
                            QStringLiteral("s")}),
                 QByteArray("USB\n24000\nVFOA\n0\n0\nVFOA\n"));
    }

    // A client that closes its sending side after its requests (nc -N, a pipe) still gets
    // every answer before the window closes the connection.
    void aClientThatHalfClosesGetsItsAnswers() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(window->port());
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
        const std::string requests = "F 7100000\nf\nm\n";
        QCOMPARE(::send(fd, requests.data(), requests.size(), 0), ssize_t(requests.size()));
        QCOMPARE(::shutdown(fd, SHUT_WR), 0);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        QByteArray answers;
        bool ended = false;
        // The window serves from this thread: the wait lets its events run.
        (void)QTest::qWaitFor(
            [&] {
                char buffer[256];
                const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
                if (got > 0)
                    answers.append(buffer, got);
                ended = got == 0;
                return ended;
            },
            5000);
        ::close(fd);
        QVERIFY(ended);
        QCOMPARE(answers, QByteArray("RPRT 0\n7100000\nUSB\n24000\n"));
    }

    // What each bad request gets; the window answers the next client all the same.
    void badRequests_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("closed");
        QTest::newRow("binary junk")
            << QByteArray("\x00\x01\xfe\xff\r\n", 6) << QByteArray("RPRT -8\n") << true;
        QTest::newRow("telnet negotiation")
            << QByteArray("\xff\xfb\x18") << QByteArray("RPRT -8\n") << true;
        QTest::newRow("overlong line") << QByteArray(1500, 'F') << QByteArray("RPRT -8\n") << true;
        QTest::newRow("not a number")
            << QByteArray("F seven\n") << QByteArray("RPRT -1\n") << false;
        QTest::newRow("negative") << QByteArray("F -7000000\n") << QByteArray("RPRT -1\n") << false;
        QTest::newRow("above the DDS clock")
            << QByteArray("\\set_freq 125000001\n") << QByteArray("RPRT -1\n") << false;
        QTest::newRow("unknown command")
            << QByteArray("\\send_cmd rm -rf /\n") << QByteArray("RPRT -11\n") << false;
    }
    void badRequests() {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        QFETCH(bool, closed);
        const std::string lo = window->panel->text("Text2");
        Client bad;
        QVERIFY(bad.connectTo(window->port()));
        QCOMPARE(bad.ask(request), reply);
        if (closed)
            QVERIFY(bad.waitClosed());
        else
            QVERIFY(!bad.closed());
        QCOMPARE(window->panel->text("Text2"), lo);

        Client next;
        QVERIFY(next.connectTo(window->port()));
        QCOMPARE(next.ask("F 7000000\nf\n", 2), QByteArray("RPRT 0\n7000000\n"));
    }

    // Eight clients are served; a ninth is told so and closed, and has a place once one leaves.
    void nineClients() {
        std::vector<std::unique_ptr<Client>> clients;
        for (int n = 0; n < 9; ++n) {
            clients.push_back(std::make_unique<Client>());
            QVERIFY(clients.back()->connectTo(window->port()));
        }
        QCOMPARE(clients[8]->receive(1), QByteArray("RPRT -9\n"));
        QVERIFY(clients[8]->waitClosed());
        for (int n = 0; n < 8; ++n)
            QCOMPARE(clients[n]->ask("\\chk_vfo\n"), QByteArray("0\n"));
        QCOMPARE(clients[0]->ask("q\n"), QByteArray("RPRT 0\n"));
        QVERIFY(clients[0]->waitClosed());
        Client late;
        QVERIFY(late.connectTo(window->port()));
        QCOMPARE(late.ask("\\chk_vfo\n"), QByteArray("0\n"));
    }

    // Eight clients that trickle a byte at a time hold every place only for the line time:
    // meanwhile a newcomer is answered that the house is full, then each trickler is told its
    // line took too long and closed, and rigctl is served.
    void tricklingClientsAreClosed() {
        window->remote.server().setLineTimeout(std::chrono::milliseconds(1500));
        QProcess tricklers;
        tricklers.start(QStringLiteral("python3"), {clientsScript(), QStringLiteral("trickle"),
                                                    QString::number(window->port()),
                                                    QStringLiteral("8"), QStringLiteral("10")});
        QVERIFY(QTest::qWaitFor([&] { return tricklers.canReadLine(); }, 10000));
        QCOMPARE(tricklers.readLine(), QByteArray("connected\n"));
        QVERIFY(QTest::qWaitFor([&] { return window->remote.server().clientCount() == 8; }));
        Client newcomer;
        QVERIFY(newcomer.connectTo(window->port()));
        QCOMPARE(newcomer.receive(1), QByteArray("RPRT -9\n"));
        QVERIFY(newcomer.waitClosed());

        QVERIFY(QTest::qWaitFor([&] { return tricklers.state() == QProcess::NotRunning; }, 20000));
        const QList<QByteArray> told = tricklers.readAllStandardOutput().trimmed().split('\n');
        QCOMPARE(told, QList<QByteArray>(8, QByteArray("'RPRT -5\\n'")));
        QCOMPARE(runRigctl({QStringLiteral("F"), QStringLiteral("7100000")}), QByteArray());
    }

    // A client that sends a flood of requests at once and never reads its answers: another
    // client's request that comes just after them waits for no more than a few turns' shares
    // of the flood. The flood sets the frequency to 1000, 1001 and so on, so that the other's
    // "f" tells how many of them ran before it.
    void aFloodingClientDoesNotHoldTheOthers() {
        QCOMPARE(runRigctl({QStringLiteral("F"), QStringLiteral("500")}), QByteArray());
        QProcess clients;
        clients.start(QStringLiteral("python3"),
                      {clientsScript(), QStringLiteral("flood"), QString::number(window->port()),
                       QStringLiteral("2000")});
        // No event runs until both clients have sent: the window takes them both at once.
        while (!clients.canReadLine())
            QVERIFY(clients.waitForReadyRead(10000));
        QCOMPARE(clients.readLine(), QByteArray("sent\n"));
        QVERIFY(QTest::qWaitFor([&] { return clients.state() == QProcess::NotRunning; }, 60000));
        const int frequency = clients.readAllStandardOutput().trimmed().toInt();
        const int fewTurns = 12 * int(velmora::remote::kRequestsPerTurn);
        QVERIFY2(frequency == 500 || (frequency >= 1000 && frequency < 1000 + fewTurns),
                 std::to_string(frequency).c_str());
    }

    // A burst of connections that arrives while the window is busy with a pass waits for the
    // window's next turn, not for the system's retry a second later.
    void aBurstOfClientsIsTakenAtTheNextTurn() {
        QProcess clients;
        clients.start(QStringLiteral("python3"),
                      {clientsScript(), QStringLiteral("burst"), QString::number(window->port()),
                       QStringLiteral("200")});
        QVERIFY(QTest::qWaitFor([&] { return clients.canReadLine(); }, 10000));
        QCOMPARE(clients.readLine(), QByteArray("ready\n"));
        clients.write("go\n");
        QVERIFY(clients.waitForBytesWritten());
        // A pass: no events run.
        QThread::msleep(200);
        QVERIFY(QTest::qWaitFor([&] { return clients.state() == QProcess::NotRunning; }, 20000));
        QCOMPARE(clients.readAllStandardOutput().trimmed(), QByteArray("200"));
    }

    // A client that says nothing for the idle time is closed; one that talks stays.
    void idleClientsAreClosed() {
        window->remote.server().setIdleTimeout(std::chrono::milliseconds(1000));
        Client quiet, talking;
        QVERIFY(quiet.connectTo(window->port()));
        QVERIFY(talking.connectTo(window->port()));
        for (int n = 0; n < 6; ++n) {
            QTest::qWait(250);
            QCOMPARE(talking.ask("\\chk_vfo\n"), QByteArray("0\n"));
        }
        QVERIFY(quiet.closed());
        QVERIFY(!talking.closed());
    }

    // While a modal box is up no request runs; it is answered once the box is gone.
    void requestsWaitForAModalBox() {
        const std::string lo = window->panel->text("Text2");
        Client client;
        QVERIFY(client.connectTo(window->port()));
        QDialog box;
        box.setModal(true);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(client.ask("F 7000000\n", 1, 300), QByteArray());
        QCOMPARE(window->panel->text("Text2"), lo);
        box.close();
        QCOMPARE(client.receive(1), QByteArray("RPRT 0\n"));
        QCOMPARE(window->panel->text("Text2"), std::string("7,000,000"));
    }

    // The program itself: `velmora --demo --headless --remote PORT` serves rigctl until it is
    // ended, and ends at once with a message when its port is taken.
    void theProgramServesItsCommandLinePort() {
        const QString program = QCoreApplication::applicationDirPath() + "/velmora";
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        QProcess velmora;
        velmora.start(program, {"--demo", "--headless", "--remote", QString::number(port)});
        QVERIFY(velmora.waitForReadyRead(30000));
        QVERIFY(velmora.readAllStandardOutput().contains("serving rigctl clients on 127.0.0.1:"));
        QProcess rigctlRun;
        rigctlRun.start(rigctl, {"-m", "2", "-r", QStringLiteral("127.0.0.1:%1").arg(port), "F",
                                 "3500000", "f"});
        QVERIFY(rigctlRun.waitForFinished(30000));
        QCOMPARE(rigctlRun.readAllStandardOutput(), QByteArray("3500000\n"));
        velmora.terminate();
        QVERIFY(velmora.waitForFinished(10000));

        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost));
        velmora.start(program,
                      {"--demo", "--headless", "--remote", QString::number(taken.serverPort())});
        QVERIFY(velmora.waitForFinished(30000));
        QCOMPARE(velmora.exitCode(), 2);
        QVERIFY(velmora.readAllStandardError().contains("could not listen on 127.0.0.1:"));
    }

    // A headless station that serves clients runs at the receiver's pace: its recording of a
    // run holds no more than the sound card's 48000 frames a second of the time it ran.
    void aHeadlessStationKeepsTheReceiversPace() {
        QTemporaryDir dir;
        const QString program = QCoreApplication::applicationDirPath() + "/velmora";
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        const QString record = dir.filePath(QStringLiteral("run"));
        QProcess velmora;
        velmora.start(program, {"--demo", "--headless", "--remote", QString::number(port),
                                "--record", record});
        QVERIFY(velmora.waitForReadyRead(30000));
        Client client;
        QVERIFY(client.connectTo(port));
        QElapsedTimer ran;
        ran.start();
        QCOMPARE(client.ask("\\velmora_set_run 1\n"), QByteArray("RPRT 0\n"));
        QTest::qWait(2000);
        QCOMPARE(client.ask("\\velmora_get_run\n"), QByteArray("1\n"));
        QCOMPARE(client.ask("\\velmora_set_run 0\n"), QByteArray("RPRT 0\n"));
        QVERIFY(QTest::qWaitFor([&] { return client.ask("\\velmora_get_run\n") == "0\n"; }));
        const double seconds = ran.elapsed() / 1000.0;
        velmora.terminate();
        QVERIFY(velmora.waitForFinished(10000));
        // 16-bit I and Q: four bytes a frame; a buffer of 1024 frames for the slack.
        const qint64 frames = QFileInfo(record + ".sigmf-data").size() / 4;
        QVERIFY2(frames > 0 && frames <= qint64(seconds * 48000) + 1024,
                 qPrintable(QStringLiteral("%1 frames in %2 s").arg(frames).arg(seconds)));
    }

    // The menu item stops and starts the server and shows which; a port that is taken is
    // reported in a box and leaves the item unchecked.
    void menuItemStartsAndStops() {
        QVERIFY(window->panel->isChecked("menuRemote"));
        window->panel->click("menuRemote");
        QVERIFY(!window->remote.isRunning());
        QVERIFY(!window->panel->isChecked("menuRemote"));
        window->panel->click("menuRemote");
        QVERIFY(window->remote.isRunning());
        QVERIFY(window->panel->isChecked("menuRemote"));

        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost));
        window->panel->click("menuRemote");
        QVERIFY(!window->remote.start({QHostAddress(QHostAddress::LocalHost), taken.serverPort()}));
        window->panel->click("menuRemote");
        QVERIFY(!window->panel->isChecked("menuRemote"));
        QCOMPARE(window->host.messages().size(), size_t(1));
        QVERIFY(window->host.messages()[0].text.find("could not listen on 127.0.0.1:") !=
                std::string::npos);
    }
};

QTEST_MAIN(RemoteTest)
#include "remote_test.moc"

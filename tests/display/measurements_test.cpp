#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <string>

#include "calibration/calibration_menu.h"
#include "core/main_window_fixture.h"
#include "files/spectrum_csv.h"
#include "measure/trace_spectrum.h"
#include "support/memory_settings.h"

namespace apptest {
namespace {

using velmora::CalibrationMenu;

// The 24 KHz span at 7 MHz: one pass is one trace, 46.875 Hz a column; a tone at column 100.
class Measurements : public MainWindowTest {
  protected:
    void SetUp() override {
        load();
        panel->setText("Text2", "7,000,000");
        panel->click("Option6");
    }

    void pass(double amplitude = 8000) {
        sound->nextBuffer = [amplitude] { return toneBuffer(100, amplitude); };
        panel->click("btnStart");
    }

    void markerAt(const char* button, int column) {
        const automation::Variant args[] = {automation::Variant::fromI4(column)};
        window->context().events.fire("Corvane1", velmora::dispid::chart::CrossHair, args);
        panel->click(button);
    }

    std::unique_ptr<CalibrationMenu> calibrationFor(std::optional<std::string> receiver) {
        return std::make_unique<CalibrationMenu>(window->context(), window->display(), settings,
                                                 [receiver] { return receiver; });
    }

    // The level marker A reads, as its readout writes it.
    std::string markerA() const {
        const std::string text = panel->captionOf("lblMarkers");
        return text.substr(0, text.find("    B:"));
    }

    MemorySettings settings;
};

// Calibrated on a tone under A, the readouts say dBm; 10 dB more attenuation with the tone 10 dB
// weaker at the input reads the same dBm; the offset is kept for that receiver alone, and
// cleared the window reads as before.
TEST_F(Measurements, CalibrationIsKeptPerReceiverAndAddsTheAttenuationBack) {
    auto calibration = calibrationFor("board hw:1,0");
    pass();
    panel->click("cmdMarkerPeak");
    const std::string uncalibrated = markerA();
    EXPECT_EQ(uncalibrated.find("dBm"), std::string::npos);
    EXPECT_EQ(panel->captionOf("Label5"), "0 ");

    host.nextAnswer = "-20";
    panel->click("menuCalibrate");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(markerA(), "A: 7,004,688 Hz  -20.00 dBm");
    EXPECT_EQ(panel->captionOf("Label19"), "7,004,688 Hz  -20.00 dBm");
    EXPECT_NE(settings.value("calibration.board%20hw%3A1%2C0"), "");
    EXPECT_EQ(panel->captionOf("Label5"), "dBm");

    panel->setText("Text12", "10");
    panel->click("Command22");
    pass(8000 / std::pow(10.0, 10 / 20.0));
    EXPECT_EQ(markerA(), "A: 7,004,688 Hz  -20.00 dBm");
    EXPECT_NE(panel->captionOf("Label19").find("-20.00 dBm"), std::string::npos);

    // Another receiver has no calibration; the first one's comes back with it.
    calibration = calibrationFor("sdr driver=rtlsdr");
    EXPECT_EQ(markerA().find("dBm"), std::string::npos);
    calibration = calibrationFor("board hw:1,0");
    EXPECT_EQ(markerA(), "A: 7,004,688 Hz  -20.00 dBm");

    panel->click("menuClearCalibration");
    EXPECT_EQ(settings.value("calibration.board%20hw%3A1%2C0"), "");
    panel->setText("Text12", "0");
    panel->click("Command22");
    pass();
    EXPECT_EQ(markerA(), uncalibrated);
    EXPECT_EQ(panel->captionOf("Label5"), "0 ");
    EXPECT_EQ(panel->captionOf("Label14"), "-100");
}

// Another sound card chosen while the window runs reads with its own calibration, or none.
TEST_F(Measurements, AnotherSoundInputReadsWithItsOwnCalibration) {
    std::string soundInput = "hw:1,0";
    CalibrationMenu calibration(window->context(), window->display(), settings,
                                [&soundInput] { return std::optional("board " + soundInput); });
    pass();
    panel->click("cmdMarkerPeak");
    host.nextAnswer = "-20";
    panel->click("menuCalibrate");
    EXPECT_EQ(markerA(), "A: 7,004,688 Hz  -20.00 dBm");

    soundInput = "hw:2,0";
    calibration.receiverChanged();
    EXPECT_EQ(markerA().find("dBm"), std::string::npos);
    soundInput = "hw:1,0";
    calibration.receiverChanged();
    EXPECT_EQ(markerA(), "A: 7,004,688 Hz  -20.00 dBm");
}

TEST_F(Measurements, CalibrateIsRefusedWithItsReason) {
    const struct {
        const char* name;
        std::optional<std::string> receiver;
        bool markerA;
        const char* answer;
        const char* message;
    } cases[] = {
        // Markers stay once placed: the case without one first.
        {"no marker A", "simulated", false, "-20", "Put marker A on a signal"},
        {"a recording", std::nullopt, true, "-20", "A recording has no calibration"},
        {"not a level", "simulated", true, "loud", "\"loud\" is not a level in dBm."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto calibration = calibrationFor(c.receiver);
        host.messages.clear();
        panel->click("menuClearCalibration");
        pass();
        if (c.markerA)
            panel->click("cmdMarkerPeak");
        host.nextAnswer = c.answer;
        panel->click("menuCalibrate");
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text.rfind(c.message, 0), 0u) << host.messages[0].text;
        EXPECT_FALSE(st().dBmOffset);
    }
}

TEST(CalibrationKey, EveryCharacterButThoseOfNamesIsEscaped) {
    const struct {
        const char* identity;
        const char* key;
    } cases[] = {
        {"simulated", "calibration.simulated"},
        {"board hw:1,0", "calibration.board%20hw%3A1%2C0"},
        {"sdr driver=rtlsdr,serial=00000001",
         "calibration.sdr%20driver%3Drtlsdr%2Cserial%3D00000001"},
        {"board a\nb=c", "calibration.board%20a%0Ab%3Dc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalibrationMenu::settingKey(c.identity), c.key);
}

// Channel power between A and B: the readout, and the occupied bandwidth's edges on the chart
// around the tone, between the markers; off again, neither.
TEST_F(Measurements, ChannelPowerMarksTheOccupiedEdgesBetweenTheMarkers) {
    pass();
    markerAt("cmdMarkerA", 90);
    markerAt("cmdMarkerB", 110);
    EXPECT_FALSE(panel->control("lblMeasure").visible);
    panel->click("menuChannelPower");
    EXPECT_TRUE(panel->control("lblMeasure").visible);
    EXPECT_TRUE(panel->control("lblTraceRbw").visible);
    EXPECT_EQ(panel->captionOf("lblMeasure").rfind("Channel -", 0), 0u)
        << panel->captionOf("lblMeasure");
    std::map<char, int> edges;
    for (const auto& mark : window->display().chartMarks())
        edges[mark.label] = mark.column;
    ASSERT_EQ(edges.count('['), 1u);
    ASSERT_EQ(edges.count(']'), 1u);
    EXPECT_GE(edges['['], 98);
    EXPECT_LE(edges['['], 100);
    EXPECT_GE(edges[']'], 100);
    EXPECT_LE(edges[']'], 102);

    panel->click("menuChannelPower");
    EXPECT_FALSE(panel->control("lblMeasure").visible);
    EXPECT_FALSE(panel->control("lblTraceRbw").visible);
    EXPECT_EQ(window->display().chartMarks().size(), 2u);
}

// Live minus the reference: the same tone again is 0 dB everywhere, at the middle of the
// chart, and the scale reads the difference; off again, the live trace and the design's scale.
TEST_F(Measurements, LiveMinusReferenceShowsTheDifferenceAroundTheMiddle) {
    pass();
    panel->click("Command26");
    panel->click("menuTraceMath");
    pass();
    const auto& shown = *chart.callsOf(velmora::dispid::chart::Chart).back().args[0].array();
    for (int point = 0; point < 512; ++point)
        ASSERT_EQ(shown.i2()[point], 16384) << point;
    EXPECT_EQ(panel->captionOf("Label5"), "+50");
    EXPECT_EQ(panel->captionOf("Label14"), "-50");
    // The cursor reads the difference the chart shows: the tone 6 dB weaker reads -6 dB.
    const automation::Variant column[] = {automation::Variant::fromI4(100)};
    window->context().events.fire("Corvane1", velmora::dispid::chart::CrossHair, column);
    EXPECT_THAT(panel->captionOf("Label18"), ::testing::EndsWith("  0.00 dB"));
    pass(4000);
    window->context().events.fire("Corvane1", velmora::dispid::chart::CrossHair, column);
    EXPECT_THAT(panel->captionOf("Label18"), ::testing::MatchesRegex(".*Hz  -6\\.0[0-9] dB"));

    panel->click("menuTraceMath");
    const auto& live = *chart.callsOf(velmora::dispid::chart::Chart).back().args[0].array();
    EXPECT_EQ(live.i2()[100], st().Shown.levels[100]);
    EXPECT_EQ(panel->captionOf("Label5"), "0 ");
}

// A trace saved while measuring carries its RBW after its rows; loaded back, the trace has that
// RBW and none of the bins of the trace shown before it.
TEST_F(Measurements, ASavedTraceCarriesItsRbwBackAndNoOtherTracesBins) {
    pass();
    panel->click("menuNoiseMarker");
    const double rbw = velmora::measure::resolutionBandwidthHz(st().Shown);
    const std::string path = (folder_ / "trace.csv").string();
    host.nextFile = path;
    panel->click("menuSaveFile");
    pass();
    ASSERT_TRUE(st().Shown.narrowBins);
    panel->click("menuLoadFile");
    EXPECT_EQ(st().Shown.kind, velmora::TraceKind::Loaded);
    EXPECT_FALSE(st().Shown.narrowBins);
    EXPECT_NEAR(velmora::measure::resolutionBandwidthHz(st().Shown), rbw, rbw * 1e-6);
}

// A trace saved calibrated reads in dBm when loaded back, by the file's own note, whatever the
// receiver's calibration is by then; one saved uncalibrated reads dB even on a calibrated one.
TEST_F(Measurements, ALoadedTraceReadsInTheUnitItWasSavedIn) {
    auto calibration = calibrationFor("simulated");
    pass();
    panel->click("cmdMarkerPeak");
    const std::string uncalibratedPath = (folder_ / "dB.csv").string();
    host.nextFile = uncalibratedPath;
    panel->click("menuSaveFile");
    host.nextAnswer = "-20";
    panel->click("menuCalibrate");
    const std::string calibratedPath = (folder_ / "dBm.csv").string();
    host.nextFile = calibratedPath;
    panel->click("menuSaveFile");

    panel->click("menuClearCalibration");
    host.nextFile = calibratedPath;
    panel->click("menuLoadFile");
    EXPECT_EQ(markerA(), "A: 7,004,688 Hz  -20.00 dBm");

    host.nextAnswer = "-40";
    pass();
    panel->click("menuCalibrate");
    host.nextFile = uncalibratedPath;
    panel->click("menuLoadFile");
    EXPECT_EQ(markerA().find("dBm"), std::string::npos) << markerA();
}

TEST(SpectrumNotes, AreLinesAfterTheRowsThatTheReaderTakesBack) {
    velmora::StateRecord::IntegerArray<511> disp{};
    const velmora::SpanInfo& span = *velmora::spanOfOption("Option6");
    const std::string text =
        velmora::files::spectrumCsv(span, 7e6, disp, 327.67f, {94.04585, -12.5});
    EXPECT_EQ(text.substr(text.find("\"RBW")), "\"RBW(Hz)\",94.04585\r\n\"dBm(Rs+)\",-12.5\r\n");
    const auto read = velmora::files::readSpectrumCsv(text);
    const auto& file = std::get<velmora::files::SpectrumFile>(read);
    EXPECT_DOUBLE_EQ(*file.notes.rbwHz, 94.04585);
    EXPECT_DOUBLE_EQ(*file.notes.dBmOffsetDb, -12.5);

    // Lines after the rows that are no notes, or notes without a value that can be, are let be.
    const std::string rows = velmora::files::spectrumCsv(span, 7e6, disp, 327.67f);
    for (const char* tail : {"\"RBW(Hz)\",-1\r\n", "\"RBW(Hz)\",x\r\n", "\"dBm(Rs+)\",nan\r\n",
                             "anything,1,2,3\r\n"}) {
        SCOPED_TRACE(tail);
        const auto other = velmora::files::readSpectrumCsv(rows + tail);
        ASSERT_TRUE(std::holds_alternative<velmora::files::SpectrumFile>(other));
        const auto& notes = std::get<velmora::files::SpectrumFile>(other).notes;
        EXPECT_FALSE(notes.rbwHz);
        EXPECT_FALSE(notes.dBmOffsetDb);
    }
}

// The peak table: the strongest peaks above the level, renewed with a trace, a box at fault
// told in the table, copied as CSV.
TEST_F(Measurements, PeakTableFollowsTheTraceAndCopiesAsCsv) {
    panel->click("menuPeakTable");
    velmora::PanelModel& table = window->peakTable().panel();
    EXPECT_EQ(host.shownDialog, &table);
    table.setText("txtCount", "1");
    pass();
    const std::string shown = table.captionOf("lblPeaks");
    EXPECT_EQ(shown.rfind("1  7,004,688 Hz  -", 0), 0u) << shown;
    EXPECT_EQ(shown.find('\n'), std::string::npos);

    table.click("cmdCopy");
    EXPECT_EQ(host.clipboardText.rfind("Rank,Frequency (Hz),Level (dB)\r\n1,7004687.", 0), 0u)
        << host.clipboardText;

    table.setText("txtCount", "0");
    pass();
    EXPECT_EQ(table.captionOf("lblPeaks"), "Peaks must be a whole number from 1 to 100");
    table.click("cmdClose");
    EXPECT_EQ(host.shownDialog, nullptr);
}

}  // namespace
}  // namespace apptest

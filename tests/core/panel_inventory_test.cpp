/*
 * Compares the control models of the main window and the DDS clock dialog with hand-written tables
 * of names, kinds, texts, holders and option groups. Two checks complement each other:
 * expectInventory goes from a table to the panel, looking each row up by name, while
 * expectWellFormed goes through the panel's own controls and tests rules that need no table. The
 * group tests then select every option in turn, which changes the panel, so each test makes a
 * fresh one. The last tests pin the starting state and tie the constants in `names` to the
 * controls they reach.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/control_names.h"
#include "core/dds_clock_panel.h"
#include "core/main_panel.h"

namespace velmora {

// Names the kind in failure messages.
void PrintTo(ControlKind kind, std::ostream* os) {
    // The kind's numeric value is the index, so the order here has to follow the enumerators of
    // ControlKind; a kind inserted in the enum needs its name at the same place. GoogleTest finds
    // PrintTo through the argument's namespace, which is why the function stands outside the
    // unnamed namespace below.
    static const char* const names[] = {"Button", "CheckBox", "OptionButton", "TextBox",
                                        "Label",  "Frame",    "Menu",         "MenuItem"};
    *os << names[static_cast<int>(kind)];
}

namespace {

using K = ControlKind;

// One control as the windows' definitions give it. `caption` is the design text of a text box
// and the caption of anything else; `holder` is the caption of the frame or menu it sits in, ""
// for the window itself. A null pointer means the definition leaves it open.
struct Expected {
    // The key for every lookup in the panel. It is unique within one window only: Option1 and
    // Label1 occur in both tables and mean different controls.
    const char* name;
    // Besides being compared itself, the kind decides whether `caption` is checked against the
    // control's text or its caption.
    ControlKind kind;
    // Compared character for character, so odd spacing such as " 192 KHz" or "12 .2 MHz" is part
    // of the expectation. An empty string demands an empty caption, unlike a null pointer, which
    // skips the check.
    const char* caption;
    // Given as a caption rather than a control name, so a row can say "Files" without knowing what
    // that menu is called in the panel.
    const char* holder;
};

// The order of the rows does not matter, since each is looked up by name, and a control of the
// panel without a row here causes no failure in expectInventory. The four readouts Label15,
// Label7, Label19 and Label18 leave their captions open, and the step buttons expect empty ones
// because they show pictures instead.
const std::vector<Expected> kMainWindow = {
    // Menus and their items.
    {"menuMisc", K::Menu, "Misc", ""},
    {"menuHelpMain", K::Menu, "Help", ""},
    {"menuLoadFile", K::MenuItem, "LoadFile", "Files"},
    {"menuSaveFile", K::MenuItem, "SaveFile", "Files"},
    {"menuSaveWindowPng", K::MenuItem, "Save Window As PNG...", "Files"},
    {"menuSaveChartPng", K::MenuItem, "Save Chart As PNG...", "Files"},
    {"menuSaveWaterfallPng", K::MenuItem, "Save Waterfall As PNG...", "Files"},
    {"menuHahn", K::MenuItem, "Hahn", "FFTwin"},
    {"menuBlackman", K::MenuItem, "Blackman", "FFTwin"},
    {"menuBlackHarris", K::MenuItem, "Blackman-Harris", "FFTwin"},
    {"menuDDS", K::MenuItem, "DDSclock", nullptr},
    {"menuClipboardChart", K::MenuItem, "Chart To ClipBoard", "Misc"},
    {"menuClipBoardWaterfall", K::MenuItem, "Waterfall To Clipboard", "Misc"},
    {"menuRemote", K::MenuItem, "Remote Control", "Misc"},
    {"menuReceiver", K::MenuItem, "Receiver...", "Misc"},
    {"menuSoundInput", K::MenuItem, "Sound Input...", "Misc"},
    {"menuHelp", K::MenuItem, "Help", "Help"},
    {"menuAbout", K::MenuItem, "About", "Help"},
    // Run control.
    {"btnStart", K::Button, "Start", nullptr},
    {"btnStop", K::Button, "Stop", nullptr},
    {"cmdExit", K::Button, "Exit", nullptr},
    {"Command25", K::Button, "Run", "Scan For Peak"},
    {"Command24", K::Button, "Stop", "Scan For Peak"},
    // Processing options.
    {"Option9", K::OptionButton, "none", "FFT Ave"},
    {"Option2", K::OptionButton, "low", "FFT Ave"},
    {"Option10", K::OptionButton, "med", "FFT Ave"},
    {"Option11", K::OptionButton, "high", "FFT Ave"},
    {"Check5", K::CheckBox, "Remove Image", nullptr},
    {"Check6", K::CheckBox, "FFT2", nullptr},
    {"Check2", K::CheckBox, "Check2", nullptr},
    {"Check10", K::CheckBox, "SR 48000", nullptr},
    {"Check3", K::CheckBox, "Display", "Ref Spectrum"},
    {"Command26", K::Button, "Capture", "Ref Spectrum"},
    // Spans.
    {"Frame1", K::Frame, "RF Span", ""},
    {"Option6", K::OptionButton, "24 KHz", "RF Span"},
    {"Option7", K::OptionButton, "48 KHz", "RF Span"},
    {"Option8", K::OptionButton, "96 KHz", "RF Span"},
    {"Option20", K::OptionButton, " 192 KHz", "RF Span"},
    {"Option19", K::OptionButton, " 384 KHz", "RF Span"},
    {"Option18", K::OptionButton, " 768 KHz", "RF Span"},
    {"Option17", K::OptionButton, "1.53 MHz", "RF Span"},
    {"Option16", K::OptionButton, "3.07 MHz", "RF Span"},
    {"Option15", K::OptionButton, "6.14 MHz", "RF Span"},
    {"Option3", K::OptionButton, "12 .2 MHz", "RF Span"},
    // Readouts and the dB scale.
    {"Label1", K::Label, "RF Spectrum Analyzer", nullptr},
    {"Label3", K::Label, "Start", nullptr},
    {"Label6", K::Label, "End", nullptr},
    {"Label2", K::Label, "Peak", nullptr},
    {"Label4", K::Label, "Cursor", nullptr},
    {"Label15", K::Label, nullptr, nullptr},
    {"Label7", K::Label, nullptr, nullptr},
    {"Label19", K::Label, nullptr, nullptr},
    {"Label18", K::Label, nullptr, nullptr},
    {"Label5", K::Label, "0 ", nullptr},
    {"Label10", K::Label, "-20", nullptr},
    {"Label11", K::Label, "-40", nullptr},
    {"Label12", K::Label, "-60", nullptr},
    {"Label13", K::Label, "-80", nullptr},
    {"Label14", K::Label, "-100", nullptr},
    // Oscillator.
    {"Text2", K::TextBox, "24,456,897", "LO Local Oscillator Hz"},
    {"Command20", K::Button, "Set Freq", nullptr},
    {"Command21", K::Button, "ClrFreq", nullptr},
    {"Text4", K::TextBox, "500,000", "Memory LO"},
    {"Text9", K::TextBox, "3,500,000", "Memory LO"},
    {"Text10", K::TextBox, "7,000,000", "Memory LO"},
    {"Text11", K::TextBox, "82,000,000", "Memory LO"},
    {"Command2", K::Button, "Sv 1", nullptr},
    {"Command15", K::Button, "Sv 2", nullptr},
    {"Command17", K::Button, "Sv 3", nullptr},
    {"Command18", K::Button, "Sv 4", nullptr},
    {"Command13", K::Button, "Ld 1", nullptr},
    {"Command16", K::Button, "Ld 2", nullptr},
    {"Command19", K::Button, "Ld 3", nullptr},
    {"Command23", K::Button, "Ld 4", nullptr},
    {"Command4", K::Button, "", nullptr},
    {"Command9", K::Button, "", nullptr},
    {"Command7", K::Button, "", nullptr},
    {"Command5", K::Button, "", nullptr},
    {"Command14", K::Button, "", nullptr},
    {"Command10", K::Button, "", nullptr},
    {"Command8", K::Button, "", nullptr},
    {"Command6", K::Button, "", nullptr},
    {"Text5", K::TextBox, "100K", nullptr},
    {"Text16", K::TextBox, "10K", nullptr},
    {"Text15", K::TextBox, "1K", nullptr},
    {"Text14", K::TextBox, "100", nullptr},
    {"Command3", K::Button, "X2", nullptr},
    {"Command1", K::Button, "X3", nullptr},
    {"Text17", K::TextBox, "Harmonic Ck", nullptr},
    {"Text1", K::TextBox, "Text1\r\n", nullptr},
    {"Text12", K::TextBox, "0", nullptr},
    {"Command22", K::Button, "Set Attn", nullptr},
    {"Text7", K::TextBox, "7E06", "Scan For Peak"},
    {"Text8", K::TextBox, "15E06", "Scan For Peak"},
    {"Text3", K::TextBox, "-30", "Scan For Peak"},
    {"Text18", K::TextBox, "Start Freq", "Scan For Peak"},
    {"Text20", K::TextBox, "End Freq", "Scan For Peak"},
    {"Text21", K::TextBox, "Peak >", "Scan For Peak"},
    {"Text19", K::TextBox, "dB", "Scan For Peak"},
    {"Command29", K::Button, "Scan", "Scan For Peak"},
    // Files.
    {"Command11", K::Button, "SaveParams", nullptr},
    {"Command12", K::Button, "RecallParams", nullptr},
    // Display options.
    {"Check1", K::CheckBox, "3D", nullptr},
    {"Option1", K::OptionButton, "45 Degrees", ""},
    {"Option4", K::OptionButton, "TopTo Bottom", ""},
    {"Frame7", K::Frame, "ColorScale", ""},
    {"Option13", K::OptionButton, "BW", "ColorScale"},
    {"Option12", K::OptionButton, "BGR", "ColorScale"},
    {"Option14", K::OptionButton, "RGB", "ColorScale"},
};

// Texts are matched exactly here too, including the space that leads " 30002800". The two adjacent
// literals of labText join into one string, so the space that ends the first is needed between
// "Use"-style words at the break.
const std::vector<Expected> kDdsClock = {
    {"Option1", K::OptionButton, "Enter Crystal Frequency", ""},
    {"op2x6", K::OptionButton, "x6 Multiplier (Crystal Freq 10 to 30 MHz)", ""},
    {"op1x1", K::OptionButton, "x1 Multiplier (Crystal Freq 100 to 180 MHz)", ""},
    {"Crystalfreq", K::TextBox, " 30002800", nullptr},
    {"DDSfreq", K::TextBox, "125002800", nullptr},
    {"Label1", K::Label, "", nullptr},
    {"labText", K::Label,
     "Enter Crystal Frequency then Select x1 or x6 depending on crystal frequency. Cannot use "
     "x6 with crystal above 30 MHz.",
     nullptr},
    {"labCrystal", K::Label, "Crystal Frequency", nullptr},
    {"labDDSclock", K::Label, "DDS Clock", nullptr},
    {"cmdApply", K::Button, "Apply", nullptr},
    {"cmdClose", K::Button, "Close", nullptr},
};

// A control stores its container by name, so the caption takes a second lookup in the same panel:
// the container of Option6 leads to the frame captioned "RF Span". An empty container means the
// window itself and gives "", which matches the "" used in the tables.
std::string holderCaption(const PanelModel& panel, const PanelControl& c) {
    return c.container.empty() ? std::string() : panel.captionOf(c.container);
}

// Works through the table row by row. The fatal assertion for a missing control leaves this
// function only, so the rows after it go unchecked while the calling test still goes on to its
// next step.
void expectInventory(const PanelModel& panel, const std::vector<Expected>& expected) {
    for (const Expected& e : expected) {
        // Both windows share this function and some control names, so the trace puts the window
        // first, as in "DDSclock.Option1".
        SCOPED_TRACE(panel.windowName() + "." + e.name);
        // Has to come before the lookup below, which needs an existing control.
        ASSERT_TRUE(panel.has(e.name));
        const PanelControl& c = panel.control(e.name);
        EXPECT_EQ(c.kind, e.kind);
        if (e.caption != nullptr) {
            // What a text box shows is held in `text`, what any other kind shows in `caption`; for
            // Text2 the row's "24,456,897" is therefore compared with the text.
            EXPECT_EQ(e.kind == K::TextBox ? c.text : c.caption, e.caption);
        }
        if (e.holder != nullptr) {
            EXPECT_EQ(holderCaption(panel, c), e.holder);
        }
    }
}

// Every control sits on the window or in a frame or menu of it: frames and controls on the
// window or in frames, items in menus (or on the bar), and every option belongs to a group.
void expectWellFormed(const PanelModel& panel) {
    // Visits the panel's own list, so controls that have no row in the tables are held to these
    // rules as well.
    for (const auto& c : panel.controls()) {
        SCOPED_TRACE(panel.windowName() + "." + c->name);
        // Only the measurements' lines wait hidden until a measurement is chosen.
        EXPECT_EQ(c->visible, c->name != "lblTraceRbw" && c->name != "lblMeasure");
        // Controls directly on the window have no holder to look up. For the others the holder
        // must exist before its kind is read, and a dangling container name ends the whole walk.
        if (!c->container.empty()) {
            ASSERT_TRUE(panel.has(c->container));
            const ControlKind holder = panel.control(c->container).kind;
            EXPECT_EQ(holder, c->kind == K::MenuItem ? K::Menu : K::Frame);
        }
        if (c->kind == K::Menu) {
            EXPECT_TRUE(c->container.empty());
        }
        // Exclusiveness works per group name, and expectExclusiveGroups collects options by it;
        // options with an empty group would all fall together into one.
        if (c->kind == K::OptionButton) {
            EXPECT_FALSE(c->group.empty());
        }
    }
}

TEST(PanelInventory, MainWindowHasEveryControlWithItsKindCaptionAndFrame) {
    const auto panel = makeMainPanel();
    EXPECT_EQ(panel->windowName(), "frmMain");
    EXPECT_EQ(panel->caption(), "RF Spectrum Analyzer");
    expectInventory(*panel, kMainWindow);
    expectWellFormed(*panel);
}

TEST(PanelInventory, DdsClockDialogHasEveryControlWithItsKindAndCaption) {
    const auto panel = makeDdsClockPanel();
    EXPECT_EQ(panel->windowName(), "DDSclock");
    EXPECT_EQ(panel->caption(), "DDS Clock");
    expectInventory(*panel, kDdsClock);
    expectWellFormed(*panel);
}

// The bar is whatever menu or menu item has no container. DDSclock is a plain item on the bar,
// while the other four entries are menus, so both kinds have to be let through.
TEST(PanelInventory, MenuBarHoldsTheFiveMenusInOrder) {
    const auto panel = makeMainPanel();
    std::vector<std::string> bar;
    for (const auto& c : panel->controls()) {
        if (c->container.empty() && (c->kind == K::Menu || c->kind == K::MenuItem)) {
            bar.push_back(c->caption);
        }
    }
    // A vector is compared, not a set, because the order of the controls in the panel is the order
    // checked here. The extra parentheses keep the commas in the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(bar, (std::vector<std::string>{"Files", "FFTwin", "DDSclock", "Misc", "Help"}));
}

TEST(PanelInventory, StepButtonsShowTrianglesPointingTheirWay) {
    const auto panel = makeMainPanel();
    const std::map<std::string, std::string> steps = {
        {"Command4", "up"},    {"Command9", "up"},    {"Command7", "up"},   {"Command5", "up"},
        {"Command14", "down"}, {"Command10", "down"}, {"Command8", "down"}, {"Command6", "down"},
    };
    for (const auto& c : panel->controls()) {
        // Searched for every control, so the picture check works both ways: the eight step buttons
        // must have one and all other controls must not. The tooltip stands in for the direction
        // of the triangle.
        auto step = steps.find(c->name);
        SCOPED_TRACE(c->name);
        EXPECT_EQ(c->hasPicture, step != steps.end());
        if (step != steps.end()) {
            EXPECT_EQ(c->tooltip, step->second);
        }
    }
}

// The exclusive groups the windows define, each with all of its members.
const std::vector<std::set<std::string>> kMainGroups = {
    {"Option6", "Option7", "Option8", "Option20", "Option19", "Option18", "Option17", "Option16",
     "Option15", "Option3"},
    {"Option9", "Option2", "Option10", "Option11"},
    {"Option13", "Option12", "Option14"},
    {"Option1", "Option4"},
};
const std::vector<std::set<std::string>> kDdsGroups = {{"Option1", "op2x6", "op1x1"}};

// Works in two stages: first the panel's options must fall into exactly the expected groups, then
// each option is selected once and the effect on its own and the other groups is checked. The
// panel is taken by non-const reference because the selections stay in it.
void expectExclusiveGroups(PanelModel& panel, const std::vector<std::set<std::string>>& groups) {
    std::map<std::string, std::set<std::string>> actual;
    for (const auto& c : panel.controls()) {
        if (c->kind == K::OptionButton) {
            actual[c->group].insert(c->name);
        }
    }
    // Group names are dropped here, so the tables need to list members only.
    std::vector<std::set<std::string>> found;
    for (const auto& [group, members] : actual) {
        found.push_back(members);
    }
    // Comparing sets of sets makes the order of the groups irrelevant, while a missing option, an
    // extra one or a group split in two still fails.
    EXPECT_EQ(std::set(found.begin(), found.end()), std::set(groups.begin(), groups.end()));

    // Each selection starts from the state the previous one left. The members of a set come in
    // string order, so the span group ends on Option8, after Option3, Option6 and Option7, and
    // must stay there while the three later groups are tried.
    for (const auto& members : groups) {
        for (const std::string& chosen : members) {
            SCOPED_TRACE(chosen);
            // Has to be taken before the selection, since it is the reference for the groups that
            // must not move. It includes the chosen option's own group, which the last loop skips.
            std::map<std::string, std::string> othersBefore;
            for (const auto& [group, m] : actual) {
                othersBefore[group] = panel.selectedInGroup(group);
            }
            // Option1 of the main window starts disabled, yet it too is expected to become the
            // selected member of its group when chosen here.
            panel.select(chosen);
            const std::string& group = panel.control(chosen).group;
            EXPECT_EQ(panel.selectedInGroup(group), chosen);
            // Choosing Option10 must leave Option10 selected and Option2, Option9 and Option11
            // cleared, so exactly one member is on.
            for (const std::string& other : members) {
                EXPECT_EQ(panel.isSelected(other), other == chosen) << other;
            }
            for (const auto& [otherGroup, selected] : othersBefore) {
                if (otherGroup != group) {
                    EXPECT_EQ(panel.selectedInGroup(otherGroup), selected) << otherGroup;
                }
            }
        }
    }
}

TEST(PanelGroups, MainWindowOptionGroupsAreExclusiveAndIndependent) {
    auto panel = makeMainPanel();
    expectExclusiveGroups(*panel, kMainGroups);
}

TEST(PanelGroups, DdsClockMultiplierOptionsAreExclusive) {
    auto panel = makeDdsClockPanel();
    expectExclusiveGroups(*panel, kDdsGroups);
}

TEST(PanelDesign, MainWindowStartsInItsDesignedState) {
    const auto panel = makeMainPanel();
    // Groups are reached through one of their members, so no group name has to be written down
    // here.
    EXPECT_EQ(panel->selectedInGroup(panel->control("Option9").group), "Option9");
    EXPECT_EQ(panel->selectedInGroup(panel->control("Option12").group), "Option12");
    EXPECT_EQ(panel->selectedInGroup(panel->control("Option4").group), "Option4");
    // Only requires that some span is selected, without fixing which one.
    EXPECT_NE(panel->selectedInGroup(panel->control("Option6").group), "");

    // isChecked serves menu items as well as check boxes; of the three window functions exactly
    // one starts ticked.
    EXPECT_TRUE(panel->isChecked("menuHahn"));
    EXPECT_FALSE(panel->isChecked("menuBlackman"));
    EXPECT_FALSE(panel->isChecked("menuBlackHarris"));

    const std::map<std::string, bool> boxes = {{"Check2", true},  {"Check10", true},
                                               {"Check5", false}, {"Check6", false},
                                               {"Check3", false}, {"Check1", false}};
    for (const auto& [name, checked] : boxes) {
        EXPECT_EQ(panel->isChecked(name), checked) << name;
    }

    // Only the slope needs relief to make sense; everything else starts enabled.
    for (const auto& c : panel->controls()) {
        // The comparison also demands that Option1 is disabled. That agrees with the rest of the
        // starting state, where Check1, the 3D box, is clear and Option4 is the selected one of
        // the pair.
        EXPECT_EQ(c->enabled, c->name != "Option1") << c->name;
    }
}

// Starts with neither multiplier chosen. Option1 is enabled here, unlike the control of the same
// name on the main window.
TEST(PanelDesign, DdsClockDialogStartsOnTheNeutralChoiceWithoutMessage) {
    const auto panel = makeDdsClockPanel();
    EXPECT_EQ(panel->selectedInGroup(panel->control("Option1").group), "Option1");
    EXPECT_EQ(panel->captionOf("Label1"), "");
    for (const auto& c : panel->controls()) {
        EXPECT_TRUE(c->enabled) << c->name;
    }
}

// Each meaningful name stands for the control that shows what it says.
TEST(PanelDesign, MeaningfulNamesStandForTheirControls) {
    const auto panel = makeMainPanel();
    // Control numbers do not follow the spans, so a constant is checked by the caption it leads
    // to: span192k has to reach Option20 and span384k Option19, and swapping the two would show as
    // a wrong caption.
    const std::pair<const char*, const char*> captions[] = {
        {names::span24k, "24 KHz"},
        {names::span48k, "48 KHz"},
        {names::span96k, "96 KHz"},
        {names::span192k, " 192 KHz"},
        {names::span384k, " 384 KHz"},
        {names::span768k, " 768 KHz"},
        {names::span1_53M, "1.53 MHz"},
        {names::span3_07M, "3.07 MHz"},
        {names::span6_14M, "6.14 MHz"},
        {names::span12_2M, "12 .2 MHz"},
        {names::averageNone, "none"},
        {names::averageLow, "low"},
        {names::averageMed, "med"},
        {names::averageHigh, "high"},
        {names::showReference, "Display"},
        {names::captureReference, "Capture"},
        {names::setFreq, "Set Freq"},
        {names::clrFreq, "ClrFreq"},
        {names::saveMemory1, "Sv 1"},
        {names::loadMemory1, "Ld 1"},
        {names::saveMemory2, "Sv 2"},
        {names::loadMemory2, "Ld 2"},
        {names::saveMemory3, "Sv 3"},
        {names::loadMemory3, "Ld 3"},
        {names::saveMemory4, "Sv 4"},
        {names::loadMemory4, "Ld 4"},
        {names::scan, "Scan"},
        {names::run, "Run"},
        {names::runStop, "Stop"},
        {names::colourBw, "BW"},
        {names::colourBgr, "BGR"},
        {names::colourRgb, "RGB"},
        {names::waterfall3d, "3D"},
        {names::waterfall45Degrees, "45 Degrees"},
        {names::waterfallTopToBottom, "TopTo Bottom"},
        {names::removeImage, "Remove Image"},
        {names::fft2, "FFT2"},
        {names::resetInputAfterCapture, "Check2"},
        {names::sr48000, "SR 48000"},
        {names::saveParams, "SaveParams"},
        {names::recallParams, "RecallParams"},
        {names::setAttn, "Set Attn"},
        {names::harmonicX2, "X2"},
        {names::harmonicX3, "X3"},
        {names::spanFrame, "RF Span"},
        {names::colourScaleFrame, "ColorScale"},
    };
    for (const auto& [name, caption] : captions) {
        EXPECT_EQ(panel->captionOf(name), caption) << name;
    }
    // Text boxes are checked by their starting contents, which are the same strings as in
    // kMainWindow.
    const std::pair<const char*, const char*> texts[] = {
        {names::loBox, "24,456,897"},   {names::memory1, "500,000"},
        {names::memory2, "3,500,000"},  {names::memory3, "7,000,000"},
        {names::memory4, "82,000,000"}, {names::scanStart, "7E06"},
        {names::scanEnd, "15E06"},      {names::scanThreshold, "-30"},
        {names::attenuation, "0"},
    };
    for (const auto& [name, text] : texts) {
        EXPECT_EQ(panel->text(name), text) << name;
    }
    // The readouts sit beside their captions.
    EXPECT_EQ(std::string(names::startLabel), "Label15");
    // Readout captions change with the trace and are left open in kMainWindow, so the control
    // names themselves are compared. Wrapping the constant in std::string makes the comparison one
    // of characters, not of pointers.
    EXPECT_EQ(std::string(names::endLabel), "Label7");
    EXPECT_EQ(std::string(names::peakLabel), "Label19");
    EXPECT_EQ(std::string(names::cursorLabel), "Label18");
}

}  // namespace
}  // namespace velmora

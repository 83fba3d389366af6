#include "oscillator/dds_clock_dialog.h"

#include <limits>

#include "core/control_names.h"
#include "core/dds_clock_panel.h"
#include "numtext/numtext.h"

namespace velmora {

namespace {

// The highest crystal the six-times multiplier takes (30 MHz and a little tolerance).
constexpr double kMaxCrystalX6 = 30001000;
// What the message line shows when it has nothing to say.
constexpr const char* kNoMessage = "   ";

}  // namespace

DdsClockDialog::DdsClockDialog(WindowContext& context, std::function<void()> applied)
    : ctx_(context), st(context.st), applied_(std::move(applied)) {}

DdsClockDialog::~DdsClockDialog() {
    if (form_)
        ctx_.host.closeDialog(*form_);
}

void DdsClockDialog::show() {
    closed_.reset();
    if (!form_) {
        form_ = makeDdsClockPanel();
        Bindings bindings(*form_, ctx_.handlers, ctx_.states, ctx_.events);
        bindings.click(names::ddsClock::Option1, [this] { Option1_Click(); });
        bindings.click(names::ddsClock::op2x6, [this] { op2x6_Click(); });
        bindings.click(names::ddsClock::op1x1, [this] { op1x1_Click(); });
        bindings.click(names::ddsClock::cmdApply, [this] { cmdApply_Click(); });
        bindings.click(names::ddsClock::cmdClose, [this] { cmdClose_Click(); });
        Form_Load();
    }
    ctx_.host.showDialog(*form_);
}

void DdsClockDialog::Form_Load() {
    form_->setText(names::ddsClock::Crystalfreq, numtext::plainSingle(st.DDScrystal));
    form_->select(st.DDSclkOpt == 1 ? names::ddsClock::op1x1 : names::ddsClock::op2x6);
    DDSclockset();
}

void DdsClockDialog::DDSclockset() {
    if (form_->isSelected(names::ddsClock::op1x1)) {
        form_->setText(names::ddsClock::DDSfreq, form_->text(names::ddsClock::Crystalfreq));
    } else if (form_->isSelected(names::ddsClock::op2x6)) {
        // A crystal that is no number gives no clock.
        const std::optional<double> crystal =
            numtext::parseNumber(form_->text(names::ddsClock::Crystalfreq));
        form_->setText(names::ddsClock::DDSfreq,
                       crystal ? numtext::plainDouble(*crystal * 6) : std::string());
    }
}

void DdsClockDialog::Option1_Click() {
    form_->setCaptionOf(names::ddsClock::Label1, kNoMessage);
}

void DdsClockDialog::op2x6_Click() {
    form_->setCaptionOf(names::ddsClock::Label1, kNoMessage);
    // The leading number, as typed: "50,000,000" reads 50 here.
    if (numtext::leadingNumber(form_->text(names::ddsClock::Crystalfreq)) > kMaxCrystalX6)
        form_->setCaptionOf(names::ddsClock::Label1, "Error: DDS clock too high.");
    DDSclockset();
}

void DdsClockDialog::op1x1_Click() {
    form_->setCaptionOf(names::ddsClock::Label1, kNoMessage);
    DDSclockset();
}

void DdsClockDialog::cmdApply_Click() {
    // A crystal that is no positive frequency would leave the DDS without a reference: nothing
    // is stored and the oscillator keeps its word.
    const std::optional<double> crystal =
        numtext::parseNumber(form_->text(names::ddsClock::Crystalfreq));
    if (!crystal || !(*crystal > 0) || *crystal > std::numeric_limits<float>::max()) {
        form_->setCaptionOf(names::ddsClock::Label1, "Error: not a valid crystal frequency.");
        return;
    }
    if (form_->isSelected(names::ddsClock::op1x1))
        st.DDSclkOpt = 1;
    if (form_->isSelected(names::ddsClock::op2x6))
        st.DDSclkOpt = 6;
    st.DDScrystal = static_cast<float>(*crystal);
    applied_();
}

void DdsClockDialog::showMessage(const std::string& text) {
    if (form_)
        form_->setCaptionOf(names::ddsClock::Label1, text);
}

void DdsClockDialog::cmdClose_Click() {
    ctx_.host.closeDialog(*form_);
    // This handler runs inside the dialog's own click: the panel goes at the next opening.
    closed_ = std::move(form_);
}

}  // namespace velmora

/*
 * Joins the chart's settings, its drawing and its mouse handling into one automation control. The
 * host reaches it through the overridden Control calls, and a single ChartState is the shared
 * ground: the view draws from it and the mouse handler changes it. The site is held by reference,
 * so it has to outlive the control.
 */
#pragma once

#include <span>

#include "automation/control.h"
#include "input.h"
#include "render.h"
#include "state.h"

namespace corvane {

// Compared with strcmp when a control is created, so a request has to match it exactly, case
// included.
inline constexpr const char* kProgId = "CORVANE.CorvaneCtrl.1";

// The chart control: a 16-channel strip and scope chart of 16-bit samples.
class CorvaneCtrl : public automation::Control {
  public:
    explicit CorvaneCtrl(automation::Site& site);

    automation::Variant invoke(automation::DispId id, automation::InvokeKind kind,
                               std::span<const automation::Variant> args) override;

    void onSize(int width, int height) override;
    void onPaint(const raster::Rect& invalid) override;
    void onMouse(const automation::MouseEvent& event) override;
    void exchangeState(automation::PropExchange& exchange) override;
    bool isModified() const override { return modified_; }
    void setModified(bool modified) override { modified_ = modified; }
    automation::PropertyPageInfo propertyPage() const override;

    const ChartState& state() const { return state_; }
    const ChartView& view() const { return view_; }
    ChartView& view() { return view_; }

  private:
    automation::Variant getProperty(automation::DispId id,
                                    std::span<const automation::Variant> args) const;
    void putProperty(automation::DispId id, std::span<const automation::Variant> args);
    void putChannelProperty(automation::DispId id, int channel, const automation::Variant& value);
    automation::Variant callMethod(automation::DispId id,
                                   std::span<const automation::Variant> args);
    void copyToClipboard();

    automation::Site& site_;
    ChartState state_;
    ChartView view_;
    // Keeps references to the state, the view and the site, so it stays declared after them:
    // members are built in this order and destroyed in reverse.
    MouseInput mouse_;
    bool modified_ = false;
};

}  // namespace corvane

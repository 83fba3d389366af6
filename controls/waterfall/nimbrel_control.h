/*
 * Declares a control that keeps chart settings and data in one object and the off-screen picture
 * in another, and reaches its window and host through the site. Host calls enter through invoke
 * and are split by kind into property reads, property writes and methods. Window callbacks share
 * the picture and the drag fields with them, so a change to either path must keep those fields
 * consistent.
 */
#pragma once

#include <span>

#include "automation/control.h"
#include "render.h"
#include "state.h"

namespace nimbrel {

// The waterfall control as its host sees it: the dispatch interface, the window callbacks and
// the stored state.
class NimbrelControl : public automation::Control {
  public:
    // The site is held by reference and must outlive the control.
    explicit NimbrelControl(automation::Site& site) : site_(site) {}

    automation::Variant invoke(automation::DispId id, automation::InvokeKind kind,
                               std::span<const automation::Variant> args) override;

    void onSize(int width, int height) override;
    void onPaint(const raster::Rect& invalid) override;
    void onMouse(const automation::MouseEvent& event) override;
    void exchangeState(automation::PropExchange& exchange) override;
    bool isModified() const override { return modified_; }
    void setModified(bool modified) override { modified_ = modified; }
    automation::PropertyPageInfo propertyPage() const override;

    const WaterfallState& state() const { return state_; }
    const WaterfallPicture& picture() const { return picture_; }

  private:
    automation::Variant getProperty(automation::DispId id,
                                    std::span<const automation::Variant> args);
    void putProperty(automation::DispId id, std::span<const automation::Variant> args);
    automation::Variant callMethod(automation::DispId id,
                                   std::span<const automation::Variant> args);

    void chart(const automation::Variant& data);
    void chartNow(int16_t length);
    void copyToClipboard();
    void drawLine(std::span<const int16_t> values);
    void clearPicture();
    void showDrawLayer();

    void invertCrossHair(raster::Point at);
    void fireCrossHair(int x, int y);
    raster::Point clampToPicture(int x, int y) const;

    automation::Site& site_;
    WaterfallState state_;
    WaterfallPicture picture_;
    // Set by a successful property put; the host reads and resets it through isModified and
    // setModified.
    bool modified_ = false;
    // True from a left press to the left release; drawLine leaves the window alone meanwhile.
    bool dragging_ = false;
    // Whether the window holds the show layer's picture exactly, so that a line can move it.
    bool windowShowsPicture_ = false;
    // Where the cross-hair was last inverted; meaningful while dragging_ is true.
    raster::Point mousePos_;
};

}  // namespace nimbrel

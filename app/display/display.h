#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/window_context.h"

namespace velmora {

// The display interaction of the main window: the cursor readout of the locked chart, the look
// of the waterfall, clipboard copies and PNG pictures of the displays, Help and About.
class Display {
  public:
    explicit Display(WindowContext& context);

    void bind(Bindings& bindings);

    // The chart's cross-hair, at mouse column `Offset`: frequency and level into `Label18`.
    void Corvane1_CrossHair(int32_t Offset);

    // "3D", "45 Degrees", "TopTo Bottom" and the colour scales "BGR", "BW", "RGB".
    void Check1_Click();
    void Option1_Click();
    void Option4_Click();
    void Option12_Click();
    void Option13_Click();
    void Option14_Click();

    // Start-up: the "3D" box and the direction options as the waterfall's chart type gives them.
    void showChartType(int16_t chartType);

    // The Misc and Help menus.
    void menuClipboardChart_Click();
    void menuClipBoardWaterfall_Click();
    void menuHelp_Click();
    void menuAbout_Click();

    // The Files menu's pictures: the window, the chart or the waterfall as a PNG file.
    void menuSaveWindowPng_Click();
    void menuSaveChartPng_Click();
    void menuSaveWaterfallPng_Click();

  private:
    std::optional<double> columnOffsetHz(int32_t x) const;
    void setWaterfall(automation::DispId id, int16_t value);
    void showMessage();
    void savePicture(WindowPicture picture, std::string_view title);

    WindowContext& ctx_;
    StateRecord& st;
    PanelModel& panel_;
};

}  // namespace velmora

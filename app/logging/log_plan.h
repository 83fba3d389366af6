#pragma once

#include <string>
#include <vector>

#include "core/panel_model.h"
#include "core/spans.h"
#include "core/state_record.h"
#include "logging/power_csv.h"

namespace velmora::logging {

// How a range is logged with one wide span: consecutive sweeps whose start frequencies follow
// one another, each covering the points of its trace that the frequency plan places in order.
struct LogPlan {
    const SpanInfo* span = nullptr;
    double lowHz = 0;
    double highHz = 0;
    std::vector<double> starts;
    bool quadrature = false;  // the sweeps' traces are made in quadrature

    // The highest frequency the DDS is set to while the plan runs.
    double highestLo() const;
};

LogPlan planLog(const SpanInfo& span, double lowHz, double highHz, bool quadrature = false);

// The span with the finest points whose one sweep holds the range; the widest span when none
// does.
const SpanInfo& narrowestSpanHolding(double lowHz, double highHz);

// The points of a finished trace of the sweep from `startHz` whose whole step lies within the
// plan's range, as a row with levels in dB; samples is the length of the transform behind each.
PowerRow rowOf(const LogPlan& plan, double startHz, const StateRecord::IntegerArray<511>& disp,
               std::string date, std::string time);

// The wide span a user names: its caption without blanks, in any case, "Hz" optional
// ("12.2M", "768kHz", " 192 KHz"). nullptr when there is none of that name.
const SpanInfo* wideSpanNamed(const std::string& name, const PanelModel& panel);
// The span's caption as a message writes it: without leading blanks, and without the caption's
// blank before a decimal point ("12.2 MHz", "192 KHz").
std::string spanCaption(const SpanInfo& span, const PanelModel& panel);

}  // namespace velmora::logging

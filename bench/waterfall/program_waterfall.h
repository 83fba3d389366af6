#pragma once

#include "fake_site.h"
#include "nimbrel_control.h"
#include "nimbrel_dispids.h"

namespace nimbrel::bench {

// A site that forgets invalidations, so that a long run does not pile them up.
class QuietSite : public testsupport::FakeSite {
  public:
    void invalidate(const raster::Rect&) override {}
};

// The waterfall as the analyzer's main window stores it: 512 x 177, blue-green-red scale of 64
// levels, flat, top to bottom.
inline void configureAsTheProgram(NimbrelControl& control, QuietSite& site) {
    automation::PropertyBag bag;
    bag.write("Scale", automation::Variant::fromI2(nbBGR));
    bag.write("Ymax", automation::Variant::fromI2(64));
    bag.write("ChartType", automation::Variant::fromI2(nb2D));
    bag.write("ChartDir", automation::Variant::fromI2(nbT2B));
    automation::loadBag(control, bag);
    site.attach(&control);
    site.resize(512, 177);
}

}  // namespace nimbrel::bench

// Writes pictures of the waterfall after a few hundred synthetic spectra, flat and in relief,
// so that the drawing can be looked at: waterfall_flat.png, waterfall_relief.png and
// waterfall_relief_slanted.png in the given folder (the build folder by default).

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "program_waterfall.h"
#include "raster/png_file.h"
#include "synthetic_traces.h"

namespace {

using raster::writePng;

using nimbrel::NimbrelControl;
using nimbrel::bench::QuietSite;
using nimbrel::bench::SyntheticSpectra;

bool picture(const std::string& path, int chartType, int direction) {
    QuietSite site;
    NimbrelControl control(site);
    nimbrel::bench::configureAsTheProgram(control, site);
    control.put(nimbrel::dispid::kChartType,
                automation::Variant::fromI2(static_cast<int16_t>(chartType)));
    control.put(nimbrel::dispid::kChartDirection,
                automation::Variant::fromI2(static_cast<int16_t>(direction)));
    SyntheticSpectra spectra(512);
    for (int line = 0; line < 300; ++line)
        control.call(nimbrel::dispid::kChart, {SyntheticSpectra::asVariant(spectra.next())});
    if (!writePng(site.window(), path)) {
        std::cerr << "cannot write " << path << "\n";
        return false;
    }
    std::cout << path << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : VELMORA_PICTURE_FOLDER;
    bool ok = picture(folder + "/waterfall_flat.png", nimbrel::nb2D, nimbrel::nbT2B);
    ok = picture(folder + "/waterfall_relief.png", nimbrel::nb3D, nimbrel::nbT2B) && ok;
    ok = picture(folder + "/waterfall_relief_slanted.png", nimbrel::nb3D, nimbrel::nbNSlope) && ok;
    return ok ? 0 : 1;
}

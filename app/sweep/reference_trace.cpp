#include "core/acquisition.h"
#include "sweep/sweep.h"

namespace velmora {

// The reference is the trace shown last; it shows with the next trace while Display is on.
void Sweep::Command26_Click() {
    for (st.Cnt = 0; st.Cnt <= 511; ++st.Cnt)
        st.disp3(1, st.Cnt) = st.Disp[st.Cnt];
}

// During a Run the box only changes what the next trace sends; otherwise the chart shows the
// trace again at once, with or without the reference.
void Sweep::Check3_Click() {
    if (st.RunFlag == 0)
        ctx_.acquisition().showOnChart();
}

}  // namespace velmora

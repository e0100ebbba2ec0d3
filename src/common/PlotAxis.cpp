#include "common/PlotAxis.h"

#include <algorithm>
#include <cmath>

namespace tavo {

PlotAxis::PlotAxis(double dataLow, double dataHigh, int ticks) {
    if (!(dataHigh - dataLow > 0)) dataHigh = dataLow + 1;
    const double rough = (dataHigh - dataLow) / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double fraction = rough / power;
    step = (fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10) * power;
    low = std::floor(dataLow / step + 1e-9) * step;
    high = std::ceil(dataHigh / step - 1e-9) * step;
    decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
}

int PlotAxis::Ticks() const {
    return static_cast<int>(std::lround((high - low) / step));
}

}  // namespace tavo

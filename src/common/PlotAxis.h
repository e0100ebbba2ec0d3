#pragma once

namespace tavo {

// An axis of a plot from a round number below the data to one above it, in steps of 1, 2 or 5
// times a power of ten.
struct PlotAxis {
    double low = 0;
    double high = 1;
    double step = 1;
    int decimals = 0;

    PlotAxis(double dataLow, double dataHigh, int ticks = 5);
    int Ticks() const;
    double At(int i) const { return low + step * i; }
    double Place(double value, double from, double to) const {
        return from + (value - low) / (high - low) * (to - from);
    }
};

}  // namespace tavo

#include <gtest/gtest.h>

#include "output/QcFlag.h"

namespace tavo {
namespace {

// Every threshold itself belongs to the milder flag ("greater" and "less" are strict); the cases
// just beyond it take the next flag.
TEST(QcFlag, GradesTheAcidRatioByDepthBandAtTheEdges) {
    const struct {
        int depth;
        double ratio;
        const char* flag;
    } cases[] = {
        // over 120 m: flagged only outside 1.0..1.5, then by the deep limits
        {121, 0.69, "****"},
        {121, 0.70, "***"},
        {121, 0.80, "**"},
        {121, 0.90, "*"},
        {121, 0.99, "*"},
        {121, 1.00, ""},
        {121, 1.50, ""},
        {121, 1.60, ""},
        {121, 1.61, "*"},
        {121, 1.70, "*"},
        {121, 1.80, "**"},
        {121, 1.90, "***"},
        {121, 1.91, "****"},
        {5000, 0.50, "****"},
        // over 80 to 120 m: flagged only outside 1.5..2.0; above 2.0 the first flag is "***"
        {100, 0.79, "****"},
        {100, 0.80, "***"},
        {100, 0.90, "**"},
        {100, 1.00, "*"},
        {100, 1.09, "*"},
        {100, 1.10, ""},
        {100, 1.49, ""},
        {100, 1.76, ""},
        {100, 1.90, ""},
        {100, 2.00, ""},
        {100, 2.01, "***"},
        {100, 2.03, "***"},
        {100, 2.05, "***"},
        {100, 2.06, "****"},
        {120, 2.03, "***"},
        {81, 1.09, "*"},
        // over 40 to 80 m
        {80, 1.14, "****"},
        {80, 1.15, "***"},
        {80, 1.25, "**"},
        {80, 1.35, "*"},
        {80, 1.44, "*"},
        {80, 1.45, ""},
        {80, 1.85, ""},
        {80, 1.86, "*"},
        {80, 1.95, "*"},
        {80, 2.05, "**"},
        {80, 2.15, "***"},
        {80, 2.16, "****"},
        {41, 1.90, "*"},
        {41, 2.00, "**"},
        // 1 to 40 m
        {40, 1.29, "****"},
        {40, 1.30, "***"},
        {40, 1.40, "**"},
        {40, 1.50, "*"},
        {40, 1.59, "*"},
        {40, 1.60, ""},
        {40, 2.00, ""},
        {40, 2.01, "*"},
        {40, 2.10, "*"},
        {40, 2.20, "**"},
        {40, 2.30, "***"},
        {40, 2.31, "****"},
        {1, 2.11, "**"},
        {1, -99, "****"},  // a sample without result
        // 0 m and above the surface: never
        {0, 5.0, ""},
        {0, -99, ""},
        {-3, 0.1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(QcFlag(c.depth, c.ratio), c.flag) << c.depth << " m, " << c.ratio;
}

// Each edge of each band, at both ends of the band's depths: the edge itself keeps the milder
// flag and a ratio just past it takes the harsher one, so no edge can slide either way.
TEST(QcFlag, EveryEdgeOfEveryBandHoldsExactly) {
    constexpr double kJustPast = 0.001;
    const struct {
        int shallowest;
        int deepest;
        double edge;
        int side;  // -1: flags below the edge, +1: above it
        const char* atEdge;
        const char* pastEdge;
    } edges[] = {
        {121, 5000, 0.7, -1, "***", "****"}, {121, 5000, 0.8, -1, "**", "***"},
        {121, 5000, 0.9, -1, "*", "**"},     {121, 5000, 1.0, -1, "", "*"},
        {121, 5000, 1.6, +1, "", "*"},       {121, 5000, 1.7, +1, "*", "**"},
        {121, 5000, 1.8, +1, "**", "***"},   {121, 5000, 1.9, +1, "***", "****"},
        {81, 120, 0.8, -1, "***", "****"},   {81, 120, 0.9, -1, "**", "***"},
        {81, 120, 1.0, -1, "*", "**"},       {81, 120, 1.1, -1, "", "*"},
        {81, 120, 2.0, +1, "", "***"},       {81, 120, 2.05, +1, "***", "****"},
        {41, 80, 1.15, -1, "***", "****"},   {41, 80, 1.25, -1, "**", "***"},
        {41, 80, 1.35, -1, "*", "**"},       {41, 80, 1.45, -1, "", "*"},
        {41, 80, 1.85, +1, "", "*"},         {41, 80, 1.95, +1, "*", "**"},
        {41, 80, 2.05, +1, "**", "***"},     {41, 80, 2.15, +1, "***", "****"},
        {1, 40, 1.3, -1, "***", "****"},     {1, 40, 1.4, -1, "**", "***"},
        {1, 40, 1.5, -1, "*", "**"},         {1, 40, 1.6, -1, "", "*"},
        {1, 40, 2.0, +1, "", "*"},           {1, 40, 2.1, +1, "*", "**"},
        {1, 40, 2.2, +1, "**", "***"},       {1, 40, 2.3, +1, "***", "****"},
    };
    for (const auto& e : edges) {
        for (const int depth : {e.shallowest, e.deepest}) {
            const double past = e.edge + e.side * kJustPast;
            EXPECT_EQ(QcFlag(depth, e.edge), e.atEdge) << depth << " m, at " << e.edge;
            EXPECT_EQ(QcFlag(depth, past), e.pastEdge) << depth << " m, just past " << e.edge;
        }
    }
}

}  // namespace
}  // namespace tavo

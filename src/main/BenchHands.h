#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tavo {

// What the virtual bench sees of the run at one look.
struct BenchView {
    std::string step;  // RunStep, the action button's caption
    std::string lowCoproId;
    std::string highCoproId;
    long long nowMs = 0;  // any steady clock
    int row = 0;          // CurrentRow
};

// A sample of the station as the simulator should read it, before and after its acid.
struct BenchSample {
    double rb = 0.0;
    double ra = 0.0;
};

// The analyst's hands at a simulated bench: from the step of the run and its row it decides which
// cuvette goes into the simulated fluorometer and when the acid goes in, as simulator commands
// ("phase sample", "acid 2.0"). A station's own samples, by row from 1, read as given
// ("level 3.0486", then "acid 1.7180"). The hands follow the step whatever moved it (a key, a
// click, a mode option, Back, Skip): a sample step of another row gets that row's sample, and a
// step after the acid gets the acid at once when it has not had it yet; no sample gets it twice.
class BenchHands {
public:
    static constexpr int kAcidDelayMs = 2000;
    static constexpr const char* kAcidCommand = "acid 2.0";

    explicit BenchHands(int acidDelayMs = kAcidDelayMs, std::vector<BenchSample> samples = {})
        : m_acidDelayMs(acidDelayMs), m_samples(std::move(samples)) {}

    // Commands to send now; most looks give none.
    std::vector<std::string> Look(const BenchView& view);

private:
    std::vector<std::string> StepChanged(const BenchView& view);
    std::string CuvetteFor(const BenchView& view) const;
    const BenchSample* SampleIn() const;
    bool HoldsSampleOf(int row) const { return m_cuvette == "sample" && m_sampleRow == row; }
    std::string FreshSample(int row);
    std::string Acid();

    int m_acidDelayMs;
    std::vector<BenchSample> m_samples;
    int m_sampleRow = 0;  // the row of the sample in the fluorometer
    std::string m_lastStep;
    int m_lastRow = -1;
    std::string m_cuvette = "blank";  // the simulator starts with a blank in
    bool m_acidIn = false;            // the sample in the fluorometer has had its acid
    long long m_acidifySince = -1;    // when the step became "Acidify"; -1 when it is not
};

}  // namespace tavo

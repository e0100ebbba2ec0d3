#include "main/BenchHands.h"

#include <cstdio>

#include "common/Text.h"

namespace tavo {
namespace {

constexpr const char* kAcidify = "Acidify";

// "Load 1st Sample", "Load Next Sample", "Load Added Sample", ...
bool IsSampleLoad(const std::string& step) {
    return StartsWith(step, "Load") && Contains(step, "Sample");
}

// Reading steps a sample can start in when its load step went by unseen.
bool IsRbReading(const std::string& step) {
    return step == "Reading Station Sample" || step == "Read Rb";
}

std::string Command(const char* word, double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%s %.4f", word, value);
    return text;
}

}  // namespace

std::vector<std::string> BenchHands::Look(const BenchView& view) {
    std::vector<std::string> commands;
    if (view.step != m_lastStep) commands = StepChanged(view);
    m_lastStep = view.step;
    if (view.step == kAcidify && m_acidifySince >= 0 && view.nowMs - m_acidifySince >= m_acidDelayMs) {
        const BenchSample* sample = SampleIn();
        commands.push_back(sample ? Command("acid", sample->rb / sample->ra) : kAcidCommand);
        m_acidifySince = -1;
        m_freshSample = false;
    }
    return commands;
}

std::vector<std::string> BenchHands::StepChanged(const BenchView& view) {
    m_acidifySince = view.step == kAcidify ? view.nowMs : -1;
    if (IsSampleLoad(view.step) || (IsRbReading(view.step) && !m_freshSample)) {
        if (m_freshSample) return {};
        m_cuvette = "sample";
        m_freshSample = true;
        m_sampleRow = view.row;
        const BenchSample* sample = SampleIn();
        return {sample ? Command("level", sample->rb) : "phase sample"};
    }
    const std::string cuvette = CuvetteFor(view);
    if (cuvette.empty() || cuvette == m_cuvette) return {};
    m_cuvette = cuvette;
    m_freshSample = false;
    return {"phase " + cuvette};
}

const BenchSample* BenchHands::SampleIn() const {
    const bool planned = m_sampleRow >= 1 && m_sampleRow <= static_cast<int>(m_samples.size());
    return planned ? &m_samples[static_cast<std::size_t>(m_sampleRow - 1)] : nullptr;
}

// The standard a load or reading step asks for; "" for the other steps.
std::string BenchHands::CuvetteFor(const BenchView& view) const {
    const std::string& step = view.step;
    if (!StartsWith(step, "Load") && !StartsWith(step, "Read")) return {};
    if (Contains(step, "Blank")) return "blank";
    if (Contains(step, "Low Standard")) return "low-standard";
    if (Contains(step, "High Standard")) return "high-standard";
    // The copro names end the steps: "Load Copro 3-1", "Reading 3-1".
    if (!view.highCoproId.empty() && EndsWith(step, " " + view.highCoproId)) return "copro-high";
    if (!view.lowCoproId.empty() && EndsWith(step, " " + view.lowCoproId)) return "copro-low";
    return {};
}

}  // namespace tavo

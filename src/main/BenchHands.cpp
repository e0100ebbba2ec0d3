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

// Steps of a sample before its acid, whether its load step was seen or went by.
bool IsBeforeAcid(const std::string& step) {
    return IsSampleLoad(step) || step == "Reading Station Sample" || step == "Read Rb" ||
           step == "Reading Rb" || step == "Save Rb";
}

// Steps that read the acidified sample. "Save Ra" is left out: the acid is in by then, and while
// the saved value is shown the row already names the next sample.
bool IsAfterAcid(const std::string& step) {
    return step == "Acidified" || step == "Reading Ra";
}

std::string Command(const char* word, double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%s %.4f", word, value);
    return text;
}

}  // namespace

std::vector<std::string> BenchHands::Look(const BenchView& view) {
    std::vector<std::string> commands;
    if (view.step != m_lastStep || view.row != m_lastRow) commands = StepChanged(view);
    m_lastStep = view.step;
    m_lastRow = view.row;
    if (view.step == kAcidify && m_acidifySince >= 0 && view.nowMs - m_acidifySince >= m_acidDelayMs) {
        m_acidifySince = -1;
        if (HoldsSampleOf(view.row) && !m_acidIn) commands.push_back(Acid());
    }
    return commands;
}

std::vector<std::string> BenchHands::StepChanged(const BenchView& view) {
    const std::string& step = view.step;
    m_acidifySince = -1;
    if (IsBeforeAcid(step)) {
        if (HoldsSampleOf(view.row) && !m_acidIn) return {};
        return {FreshSample(view.row)};
    }
    if (step == kAcidify) {
        // Sent back from reading Ra, the acid is in already: it never goes in twice.
        m_acidifySince = view.nowMs;
        if (HoldsSampleOf(view.row)) return {};
        return {FreshSample(view.row)};
    }
    if (IsAfterAcid(step)) {
        // The analyst went on before the hands added the acid: they add it now.
        std::vector<std::string> commands;
        if (!HoldsSampleOf(view.row)) commands.push_back(FreshSample(view.row));
        if (!m_acidIn) commands.push_back(Acid());
        return commands;
    }
    const std::string cuvette = CuvetteFor(view);
    if (cuvette.empty() || cuvette == m_cuvette) return {};
    m_cuvette = cuvette;
    m_acidIn = false;
    return {"phase " + cuvette};
}

std::string BenchHands::FreshSample(int row) {
    m_cuvette = "sample";
    m_sampleRow = row;
    m_acidIn = false;
    const BenchSample* sample = SampleIn();
    return sample ? Command("level", sample->rb) : "phase sample";
}

std::string BenchHands::Acid() {
    m_acidIn = true;
    const BenchSample* sample = SampleIn();
    return sample ? Command("acid", sample->rb / sample->ra) : kAcidCommand;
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

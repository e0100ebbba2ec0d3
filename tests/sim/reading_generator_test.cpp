#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/ReadingGenerator.h"

namespace tavo::sim {
namespace {

std::string Joined(const SimReading& reading) {
    std::string text;
    for (const auto& part : reading.parts) text += part;
    return text;
}

// What a reader takes from the line: the number in the seven characters after the first "=".
double ReadValue(const std::string& text) {
    const auto equals = text.find('=');
    return std::strtod(text.substr(equals + 1, 7).c_str(), nullptr);
}

std::vector<double> ReadMany(ReadingGenerator& generator, int count) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i) values.push_back(ReadValue(Joined(generator.Next())));
    return values;
}

void Skip(ReadingGenerator& generator, int count) {
    for (int i = 0; i < count; ++i) generator.Next();
}

// Standard deviation of ten consecutive values ending at index last, with N - 1 as the divisor.
double TenReadSd(const std::vector<double>& values, std::size_t last) {
    double sum = 0.0;
    double squares = 0.0;
    for (std::size_t i = last - 9; i <= last; ++i) {
        sum += values[i];
        squares += values[i] * values[i];
    }
    return std::sqrt(std::abs((10.0 * squares - sum * sum) / 90.0));
}

double Mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

TEST(ReadingGeneratorTest, FormatsTheValueInSevenCharactersAfterTheMarker) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1.234, "RAW) =  1.234\r\n"},   {0.00049, "RAW) =  0.000\r\n"},  {0.0052, "RAW) =  0.005\r\n"},
        {55.0, "RAW) = 55.000\r\n"},    {12.34567, "RAW) = 12.346\r\n"}, {-0.0004, "RAW) =  0.000\r\n"},
        {-0.0123, "RAW) = -0.012\r\n"}, {999.9994, "RAW) =999.999\r\n"}, {12345.0, "RAW) =999.999\r\n"},
        {-250.0, "RAW) =-99.999\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadingGenerator::FormatReading(c.value), c.text) << c.value;
        EXPECT_EQ(ReadingGenerator::FormatValue(c.value).size(), 7u) << c.value;
    }
}

TEST(ReadingGeneratorTest, StablePhasesStayWithinTheStabilityLimitAsPrinted) {
    struct Case {
        const char* phase;
        double level;  // 0: chosen from the seed
    };
    const Case cases[] = {{"blank", 0.005},        {"copro-low", 1.530},     {"copro-high", 5.030},
                          {"low-standard", 0.485}, {"high-standard", 4.870}, {"sample", 0.0}};
    for (const auto& c : cases) {
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            ReadingGenerator generator(seed);
            ASSERT_TRUE(generator.ApplyPhase(c.phase));
            if (c.level != 0.0) {
                EXPECT_DOUBLE_EQ(generator.Level(), c.level) << c.phase;
            }
            Skip(generator, 2);  // settling after the cuvette goes in
            const auto values = ReadMany(generator, 60);
            EXPECT_NEAR(Mean(values), generator.Level(), 0.0005) << c.phase << " seed " << seed;
            for (std::size_t last = 9; last < values.size(); ++last)
                ASSERT_LE(TenReadSd(values, last), 0.0010) << c.phase << " seed " << seed << " at " << last;
        }
    }
}

TEST(ReadingGeneratorTest, AcidFallIsClearlyUnstableThenSettlesOnLevelOverRatio) {
    struct Case {
        double level;
        double ratio;
    };
    const Case cases[] = {{5.030, 2.0}, {1.530, 2.0}, {0.800, 1.8}, {7.5, 2.2}};
    for (const auto& c : cases) {
        ReadingGenerator generator(3);
        generator.SetLevel(c.level);
        Skip(generator, 2);
        auto values = ReadMany(generator, 10);
        generator.AddAcid(c.ratio);
        const auto falling = ReadMany(generator, 4);
        for (std::size_t i = 0; i < falling.size(); ++i) {
            EXPECT_LT(falling[i], i == 0 ? c.level : falling[i - 1]) << c.level << " reading " << i;
        }
        values.insert(values.end(), falling.begin(), falling.end());
        EXPECT_GT(TenReadSd(values, values.size() - 1), 0.06) << c.level;

        const auto settled = ReadMany(generator, 10);
        EXPECT_LE(TenReadSd(settled, 9), 0.0010) << c.level;
        EXPECT_NEAR(Mean(settled), c.level / c.ratio, 0.0005) << c.level;
    }
}

TEST(ReadingGeneratorTest, AcidPhaseBringsTheReadingDownAsANaturalSampleFalls) {
    ReadingGenerator generator(5);
    generator.ApplyPhase("copro-high");
    Skip(generator, 2);
    generator.ApplyPhase("acid");
    Skip(generator, 4);
    EXPECT_NEAR(Mean(ReadMany(generator, 10)), 5.030 / 1.8, 0.0005);
}

TEST(ReadingGeneratorTest, NewLevelSettlesWithinTwoReadings) {
    ReadingGenerator generator(9);
    generator.SetLevel(2.5);
    const auto values = ReadMany(generator, 12);
    EXPECT_LT(values[0], 2.45);
    EXPECT_GT(values[1], values[0]);
    EXPECT_LT(values[1], 2.45);
    for (std::size_t i = 2; i < values.size(); ++i) EXPECT_NEAR(values[i], 2.5, 0.0015) << i;
}

TEST(ReadingGeneratorTest, DriftAddsUpPerReadingAndRestartsWithANewCuvette) {
    ReadingGenerator generator(11);
    generator.SetNoise(0.0);
    generator.SetLevel(1.0);
    Skip(generator, 2);
    generator.SetDrift(0.01);
    EXPECT_NEAR(generator.Next().value, 1.01, 1e-9);
    EXPECT_NEAR(generator.Next().value, 1.02, 1e-9);

    generator.SetLevel(3.0);
    Skip(generator, 2);
    EXPECT_NEAR(generator.Next().value, 3.03, 1e-9);
}

TEST(ReadingGeneratorTest, OffscaleHoldsNear55UntilTheNextLevel) {
    ReadingGenerator generator(13);
    generator.SetLevel(4.0);
    Skip(generator, 2);
    generator.GoOffscale();
    for (double v : ReadMany(generator, 20)) EXPECT_NEAR(v, 55.0, 0.3);

    generator.ApplyPhase("copro-low");
    Skip(generator, 2);
    for (double v : ReadMany(generator, 5)) EXPECT_NEAR(v, 1.530, 0.0015);
}

TEST(ReadingGeneratorTest, BrokenReadingsTakeTurnsThroughTheirKinds) {
    ReadingGenerator generator(17);
    generator.SetLevel(1.234);
    Skip(generator, 3);
    for (int i = 0; i < 4; ++i) generator.BreakNextReading();

    for (int i = 0; i < 4; ++i) {
        const SimReading reading = generator.Next();
        const std::string text = Joined(reading);
        const std::string value = ReadingGenerator::FormatValue(reading.value);
        switch (i % 3) {
            case 0:  // split: the first write lacks the marker, together they make a whole reading
                ASSERT_EQ(reading.parts.size(), 2u);
                EXPECT_EQ(reading.parts[0].find(kReadingMarker), std::string::npos);
                EXPECT_EQ(reading.pauseBetweenPartsMs, kSplitPauseMs);
                EXPECT_EQ(text, ReadingGenerator::FormatReading(reading.value));
                break;
            case 1:  // garbage where the number belongs
                ASSERT_EQ(reading.parts.size(), 1u);
                EXPECT_EQ(text.rfind(kReadingMarker, 0), 0u);
                EXPECT_EQ(text.substr(text.find('=') + 1, 7).find_first_of("0123456789"), std::string::npos);
                break;
            case 2:  // a line that is no reading
                ASSERT_EQ(reading.parts.size(), 1u);
                EXPECT_EQ(text.find(kReadingMarker), std::string::npos);
                EXPECT_EQ(text.substr(text.find('=') + 1), value + "\r\n");
                break;
        }
    }
    const SimReading after = generator.Next();
    ASSERT_EQ(after.parts.size(), 1u);
    EXPECT_EQ(after.parts[0], ReadingGenerator::FormatReading(after.value));
}

std::string TextOfRun(std::uint64_t seed) {
    ReadingGenerator generator(seed);
    std::string text;
    for (const char* phase : {"blank", "sample", "acid", "sample"}) {
        generator.ApplyPhase(phase);
        for (int i = 0; i < 8; ++i) text += Joined(generator.Next());
    }
    return text;
}

TEST(ReadingGeneratorTest, SameSeedRepeatsTheRunAndAnotherSeedDoesNot) {
    EXPECT_EQ(TextOfRun(42), TextOfRun(42));
    EXPECT_NE(TextOfRun(42), TextOfRun(43));
}

TEST(ReadingGeneratorTest, SampleLevelsComeFromTheSeedAndDoNotDependOnReadingsTaken) {
    ReadingGenerator quiet(21);
    ReadingGenerator busy(21);
    std::vector<double> levels;
    for (int i = 0; i < 20; ++i) {
        quiet.ApplyPhase("sample");
        Skip(busy, i);
        busy.ApplyPhase("sample");
        EXPECT_EQ(quiet.Level(), busy.Level());
        EXPECT_GE(quiet.Level(), 0.5);
        EXPECT_LT(quiet.Level(), 8.0);
        levels.push_back(quiet.Level());
    }
    EXPECT_NE(levels[0], levels[1]);
}

TEST(ReadingGeneratorTest, UnknownPhaseChangesNothing) {
    ReadingGenerator generator;
    EXPECT_FALSE(generator.ApplyPhase("lunch"));
    EXPECT_FALSE(ReadingGenerator::HasPhase("lunch"));
    EXPECT_DOUBLE_EQ(generator.Level(), 0.005);
}

}  // namespace
}  // namespace tavo::sim

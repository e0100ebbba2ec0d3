#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "support/FakeHost.h"

namespace tavo::fuzz {

// A program at station 007 (three samples, the template configuration, data on drive X:) in a
// program home of its own, emptied for every input. Every question takes its safe way out, and the
// file calls skip the syncs: a fuzzer writes thousands of files a second.
// Questions with a Yes take it, so that what follows a Yes is explored too; the others their safe
// way out, so that no retry asks for ever.
class FuzzHost : public test::FakeHost {
public:
    Answer MessageBox(const std::string& text, const std::string& title, Buttons buttons,
                      Icon icon) override {
        test::FakeHost::MessageBox(text, title, buttons, icon);
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : WayOut(buttons);
    }
};

class FuzzProgram {
public:
    FuzzProgram();

    // Writes bytes to a file below the home, making its folders.
    void Write(const std::filesystem::path& relative, std::string_view bytes) const;
    const std::filesystem::path& Home() const { return m_home; }

    FuzzHost host;
    std::unique_ptr<Program> program;

private:
    std::filesystem::path m_home;
};

// The input split at its first zero byte: the part before, and the rest (empty without one).
std::pair<std::string_view, std::string_view> SplitAtZero(const std::uint8_t* data, std::size_t size);

}  // namespace tavo::fuzz

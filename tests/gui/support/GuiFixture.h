#pragma once

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/GuiSession.h"
#include "gui/ScreenView.h"
#include "support/ModalAnswerer.h"
#include "support/PseudoTerminal.h"

namespace tavo::testing {

// A program in real windows over a fresh program home, with its message boxes answered.
class GuiFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program; the missing configuration is replaced by the template (No, then OK).
    // Without a device named, the port is a quiet pseudo-terminal of the test's own, never the
    // machine's serial port the template's port number stands for.
    void StartWithTemplate(const std::string& serialDevice = {});
    // A base file as the program creates it, in the template's data folder.
    void WriteBaseFile(const std::string& procNumber, const std::vector<std::string>& bottles);
    // "Run Samples", then the initials typed into the login box and Enter.
    void RunSamplesAs(const QString& initials);

    ScreenView* View(const char* form) const;
    // Every control of the form's model has its widget, showing the model's texts and tool tips,
    // wide enough for its caption, and no two shown controls cover each other.
    void ExpectEveryControlShown(const char* form);
    // With TAVO_SCREENSHOT_DIR set, keeps a picture of the window there as NAME.png.
    void KeepPicture(const char* form, const QString& name);
    template <class W>
    W* Find(const char* form, const QString& key) const {
        ScreenView* view = View(form);
        return view ? view->findChild<W*>(key) : nullptr;
    }
    Program& State() { return m_session->State(); }
    bool WaitUntil(const std::function<bool()>& condition, int ms = 5000);

    QTemporaryDir m_home;
    ModalAnswerer m_boxes;
    PseudoTerminal m_quietLine;
    std::unique_ptr<GuiSession> m_session;
};

}  // namespace tavo::testing

#include "main/StartWarmUp.h"

#include <QImageReader>

#ifdef TAVO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <system_error>

namespace tavo {
namespace {

// Without a second thread the main one does the same work itself when it comes to it.
std::thread Beside(void (*work)()) {
    try {
        return std::thread(work);
    } catch (const std::system_error&) {
        return {};
    }
}

}  // namespace

StartWarmUp::StartWarmUp() {
#ifdef TAVO_HAVE_FONTCONFIG
    // Qt's font database calls FcInit() itself and takes the configuration loaded here.
    m_thread = Beside([] { FcInit(); });
#endif
}

StartSteps StartWarmUp::Steps() {
    StartSteps steps;
    steps.applicationReady = [this] {
        Join();
        // The plugins are looked up in the application's library paths: only once it exists.
        m_thread = Beside([] { QImageReader::supportedImageFormats(); });
    };
    steps.windowsBuilt = [this] { Join(); };
    return steps;
}

}  // namespace tavo

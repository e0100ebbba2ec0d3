#include "main/StartWarmUp.h"

#include <QImageReader>

#ifdef TAVO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace tavo {

StartWarmUp::StartWarmUp() {
#ifdef TAVO_HAVE_FONTCONFIG
    // Qt's font database calls FcInit() itself and takes the configuration loaded here.
    m_thread = std::thread([] { FcInit(); });
#endif
}

StartSteps StartWarmUp::Steps() {
    StartSteps steps;
    steps.applicationReady = [this] {
        Join();
        // The plugins are looked up in the application's library paths: only once it exists.
        m_thread = std::thread([] { QImageReader::supportedImageFormats(); });
    };
    steps.windowsBuilt = [this] { Join(); };
    return steps;
}

}  // namespace tavo

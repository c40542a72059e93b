#include "gui/FontConfig.h"

#include <fontconfig/fontconfig.h>

#include <mutex>
#include <system_error>
#include <thread>

namespace {

// The reading thread, waited for when the process ends.
struct TReader {
    std::thread Thread;
    ~TReader() {
        if (Thread.joinable()) Thread.join();
    }
};

} // namespace

void BeginReadingFontConfig() {
    static std::once_flag once;
    std::call_once(once, [] {
        static TReader reader;
        try {
            reader.Thread = std::thread(ReadFontConfig);
        } catch (const std::system_error&) {
            // No thread: whoever needs it first reads it.
        }
    });
}

bool ReadFontConfig() {
    static std::once_flag once;
    static bool read = false;
    std::call_once(once, [] { read = FcInit(); });
    return read;
}

// orvanta-xlsread <workbook>: reads the workbook whole and writes its sheets and cells to the
// standard output in the form TWorkbookReader takes (office/WorkbookCells.h). The program starts
// it for every workbook it reads, so that a damaged file that crashes the reading library only
// makes the workbook unreadable. Exit status 0 when everything was written.
#include "office/WorkbookCells.h"

#include <cerrno>
#include <csignal>
#include <exception>
#include <new>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::signal(SIGPIPE, SIG_IGN);
    String data;
    try {
        BoundReaderMemory(argv[1]);
        data = ReadWorkbookCells(argv[1]);
    } catch (const std::bad_alloc&) { // beyond the memory bound
        data = ReaderFailure(TWorkbookProblem::TooLarge, "not enough memory");
    } catch (const std::exception& e) { // FreeXL not installed
        data = ReaderFailure(TWorkbookProblem::NoReader, e.what());
    }
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = write(STDOUT_FILENO, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 1;
        done += static_cast<size_t>(n);
    }
    return 0;
}

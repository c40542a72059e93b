// A CUPS server of the tests' own: cupsd listening on a socket in a temporary folder, with two
// queues whose device is a file per job, so no test needs a real printer; or with no queue at all,
// for a test that needs a machine without printers whatever queues this machine has.
//   - "Orvanta-Paper": a small PPD (A4, A3 and Letter with 12-point margins; trays "Upper" and
//     "Lower", "Lower" the default; duplex, long edge the default) that passes documents through.
//   - "Orvanta-Raw": a raw queue, the server's default.
// What a queue received is read from its job's file, the options of each job from the job's
// attributes as CUPS keeps them.
#pragma once

#include "rtl/Types.h"

#include <map>
#include <vector>

class TCupsTestServer {
public:
    static constexpr const char* PaperQueue = "Orvanta-Paper";
    static constexpr const char* RawQueue = "Orvanta-Raw";

    // The process's server, started on the first call and stopped when the program ends; CUPS is
    // pointed at it from then on. nullptr, with the reason in Problem(), when it does not come up.
    static TCupsTestServer* Shared();
    static const String& Problem();

    // The queues a server starts with: the two above, or none.
    enum class TQueues { PaperAndRaw, None };

    // Starts a server of its own and points CUPS at it; the destructor stops it and points CUPS
    // back at the server before it. Running() tells whether it came up.
    explicit TCupsTestServer(TQueues queues = TQueues::PaperAndRaw);
    ~TCupsTestServer();
    TCupsTestServer(const TCupsTestServer&) = delete;
    TCupsTestServer& operator=(const TCupsTestServer&) = delete;
    bool Running() const { return FPid > 0; }
    // Ends the daemon; its socket goes away with it.
    void Stop();

    struct TJob {
        int Id = 0;
        String Queue;
        String Title;
        // Every attribute of the job as text ("copies" -> "2", "sides" -> "one-sided" ...).
        std::map<String, String> Attributes;
        // The bytes the queue's device received for the job.
        String Output;
    };
    // The highest job number so far (0 before the first job).
    int LastJobId();
    // Waits until no job is pending, then gives the jobs numbered above the given one, in order.
    std::vector<TJob> JobsAfter(int id);
    // Lets a queue accept or reject new jobs.
    void SetAccepting(const String& queue, bool accepting);
    // Adds a queue while the server runs (as lpadmin does), its device a file per job like the
    // others'; RemoveQueue takes it away again. True when the server did it.
    bool AddQueue(const String& queue);
    bool RemoveQueue(const String& queue);

private:
    bool Start();
    String FDir;
    String FSocket;
    String FPreviousServer;
    TQueues FQueues;
    int FPid = 0;
};

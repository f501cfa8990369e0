// princess-sim: the game without a window, driven by a script on a fixed 1/60 s clock, writing
// every engine event as a JSON Lines trace.

#include "Monkey.h"
#include "Script.h"
#include "SimCommandLine.h"
#include "Simulator.h"
#include "Soak.h"
#include "TraceWriter.h"

#include "engine/app/Engine.h"
#include "engine/base/EventStream.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kExitRan = 0;
constexpr int kExitTraceFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitMonkeyFault = 3;

int refuse(const std::string& message) {
    std::cerr << "princess-sim: " << message << "\n" << SimCommandLine::usage();
    return kExitUsage;
}

// The monkey's run: figures on standard output, each fault on standard error.
int runMonkey(const SimCommandLine& line) {
    std::unique_ptr<TraceWriter> trace;
    std::string error;
    if (line.traceGiven && !(trace = TraceWriter::open(line.trace, error))) {
        std::cerr << "princess-sim: " << error << "\n";
        return kExitUsage;
    }
    SimOptions options = line.options;
    options.recordEvents = false;
    Monkey::Options monkey;
    monkey.events = line.monkeyEvents;
    monkey.seed = options.seed;
    monkey.unlocked = !line.monkeyLocked;
    Monkey::Report report;
    {
        Simulator sim(options);
        if (trace)
            trace->follow(sim.engine().events());
        report = Monkey(sim, monkey).run();
    }
    for (const std::string& fault : report.faults)
        std::cerr << "princess-sim: monkey fault: " << fault << "\n";
    std::cout << "monkey: seed " << options.seed << ", " << report.summary() << "\n";
    if (trace && !trace->finish()) {
        std::cerr << "princess-sim: the trace could not be written completely; stopped\n";
        return kExitTraceFailed;
    }
    return report.faultCount == 0 ? kExitRan : kExitMonkeyFault;
}

// The soak's figures on standard output; exit 3 when the level screen could not be reached.
int runSoak(const SimCommandLine& line) {
    SimOptions options = line.options;
    options.recordEvents = false;
    Soak::Options soak;
    soak.trips = line.soakTrips;
    soak.sampleAfter = {std::min(10, line.soakTrips), line.soakTrips};
    std::vector<Soak::Sample> samples;
    {
        Simulator sim(options);
        samples = Soak(sim, soak).run();
    }
    if (samples.empty()) {
        std::cerr << "princess-sim: the soak never reached the level screen\n";
        return kExitMonkeyFault;
    }
    for (const Soak::Sample& sample : samples)
        std::cout << "soak: " << sample.text() << "\n";
    return kExitRan;
}

} // namespace

int main(int argc, char** argv) {
    // A reader that goes away early (a pipe into head) must not end us by a signal: the write
    // fails instead, and we say so and exit 1.
    std::signal(SIGPIPE, SIG_IGN);
    SimCommandLine line;
    std::string error;
    if (!SimCommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), line, error))
        return refuse(error);
    if (line.help) {
        std::cout << SimCommandLine::usage();
        return kExitRan;
    }
    if (line.monkeyEvents > 0)
        return runMonkey(line);
    if (line.soakTrips > 0)
        return runSoak(line);

    Script script;
    Script::Error scriptError;
    if (!Script::load(line.script, script, scriptError)) {
        std::cerr << scriptError.text() << "\n";
        return kExitUsage;
    }
    std::unique_ptr<TraceWriter> trace = TraceWriter::open(line.trace, error);
    if (!trace) {
        std::cerr << "princess-sim: " << error << "\n";
        return kExitUsage;
    }

    // The trace is only streamed, so memory stays flat however long the script runs.
    line.options.recordEvents = false;
    {
        Simulator sim(line.options);
        // What the engine said while it was being made comes first.
        for (const engine::Event& event : sim.events())
            trace->write(event);
        sim.engine().events().clear();
        trace->follow(sim.engine().events());
        script.run(sim, [&trace] { return !trace->failed(); });
    }
    if (!trace->finish()) {
        std::cerr << "princess-sim: the trace could not be written completely"
                  << (trace->failedBecauseReaderLeft() ? " (its reader closed it early)" : "")
                  << "; stopped\n";
        return kExitTraceFailed;
    }
    return kExitRan;
}

/*
 * Prints the merged totals as figures and works out the verdict from the same values. Figures of
 * what the soak did come first, without a target; the stall excess and the figures that must be 0
 * follow, and these alone decide the result. The tables hold counter names, so a row added to
 * MustBeZero is both printed and checked.
 */
#include "SoakReport.h"

#include "StallMonitor.h"

#include "Figures.h"

#include <array>
#include <string>

namespace {

// The name is the key looked up in SoakCounters and, after "soak_", the printed name. It must be
// spelled as the counting code spells it, since get() answers 0 for a name it does not know and a
// row of MustBeZero would then always pass.
struct Line {
    const char* name;
    const char* unit;
};

// Figures shown without a target: what the soak did.
constexpr std::array Activity = {
    Line{"steps", "steps"},
    Line{"steps_ler", "steps"},
    Line{"steps_gravar", "steps"},
    Line{"steps_programar", "steps"},
    Line{"steps_watch", "steps"},
    Line{"steps_config", "steps"},
    Line{"steps_hang_up", "steps"},
    Line{"steps_plug_in", "steps"},
    Line{"steps_other_car", "steps, another module behind the port"},
    Line{"exchanges", "exchanges"},
    Line{"requests", "requests, retries included"},
    Line{"frames_received", "requests the device received"},
    Line{"faults", "replies spoilt"},
    Line{"faults_silent", "replies"},
    Line{"faults_bad_crc", "replies"},
    Line{"faults_slow", "replies"},
    Line{"faults_split", "replies"},
    Line{"faults_partial", "replies"},
    Line{"faults_garbage", "replies"},
    Line{"faults_zeros", "replies"},
    Line{"requests_unheard", "requests under a zero burst"},
    Line{"cable_pulls", "hang-ups, each plugged back in"},
    Line{"boxes", "message boxes answered"},
    Line{"connections", "versions shown"},
    Line{"learning_completed", "procedures"},
    Line{"learning_cancelled", "procedures, the abort confirmed"},
    Line{"entries_refused", "entry checks and idle limits"},
    Line{"gravar_confirmed", "writes"},
    Line{"gravar_stored_unconfirmed", "writes, the reply lost"},
    Line{"gravar_failed", "writes, failure shown, not stored"},
    Line{"mixture_confirmed", "writes"},
    Line{"mixture_stored_unconfirmed", "writes, the reply lost"},
    Line{"mixture_failed", "writes, failure shown, not stored"},
    Line{"settings_reads_checked", "reads"},
    Line{"edits_given_up", "edits"},
    Line{"max_stall_ms", "ms"},
};

// Figures that must be 0.
constexpr std::array MustBeZero = {
    Line{"crashes", "processes"},
    Line{"hangs", "stalls past the link's worst case and the margin"},
    Line{"bytes_lost_or_corrupted", "bytes"},
    Line{"bytes_written_wrong", "bytes"},
    Line{"bytes_lost", "bytes confirmed but not stored"},
    Line{"device_bytes_unexplained", "bytes"},
    Line{"damaged_requests", "requests"},
    Line{"bytes_read_wrong", "bytes shown other than stored"},
    Line{"gravar_confirmed_not_stored", "writes"},
    Line{"mixture_confirmed_not_stored", "writes"},
    Line{"writes_into_changed_module", "writes over another module's settings, no read between"},
    Line{"learning_completed_not_started", "procedures"},
    Line{"exception_boxes", "boxes"},
    Line{"stuck_steps", "steps"},
    Line{"frames_missed", "requests gone from the simulator's log unchecked"},
    Line{"soak_errors", "processes"},
};

} // namespace

bool printSoakReport(const SoakCounters& totals)
{
    // The sum below is no counter of the processes, so it goes into a copy, where the loop over
    // MustBeZero finds it like the others.
    SoakCounters report = totals;
    report.add("bytes_lost_or_corrupted",
               totals.get("bytes_written_wrong") + totals.get("bytes_lost") +
                   totals.get("device_bytes_unexplained") + totals.get("bytes_read_wrong"));

    // Wall time is counted in milliseconds: 90000 prints as 1.5 minutes.
    printFigure({"soak_minutes", static_cast<double>(totals.get("wall_ms")) / 60000.0, "min", "-"});
    for (const Line& line : Activity)
        printFigure({std::string("soak_") + line.name, static_cast<double>(report.get(line.name)),
                     line.unit, "-"});
    const auto margin = std::to_string(StallMonitor::Margin.count());
    printFigure({"soak_max_stall_over_worst_case",
                 static_cast<double>(report.get("max_stall_over_worst_case_ms")), "ms",
                 "<= " + margin});
    // The excess was cut to whole milliseconds when it was raised. One of 250.9 ms reads 250 and
    // passes here, but StallMonitor compared microseconds and counted a hang, which fails the
    // verdict below.
    bool met = report.get("max_stall_over_worst_case_ms") <= StallMonitor::Margin.count();
    for (const Line& line : MustBeZero) {
        printFigure({std::string("soak_") + line.name, static_cast<double>(report.get(line.name)),
                     line.unit, "0"});
        // Once false, met stays false, but the loop goes on so that the remaining figures are
        // still printed.
        met = met && report.get(line.name) == 0;
    }
    return met;
}

/*
 * Judges a step after it has ended, from the frames the device received, the boxes the tool showed
 * and the settings both sides now hold. finish() lets the oracle apply the new frames first,
 * because the outcomes and comparisons that follow rest on what it made of them. Findings go into
 * the shared counters, and differing bytes are also written to stderr. The device's memory becomes
 * the new expectation only after it has been compared with the old one.
 */
#include "StepAudit.h"

#include "FaultPlan.h"

#include "MainWindow.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <tuple>

namespace {

using Boxes = std::span<const BoxAnswerer::Answer>;

// Four chars hold two digits, the blank and the terminating null: 10 becomes "0a ".
std::string hex(const SettingsBytes& block)
{
    std::string text;
    char byte[4];
    for (const std::uint8_t b : block) {
        std::snprintf(byte, sizeof byte, "%02x ", b);
        text += byte;
    }
    return text;
}

std::int64_t captioned(Boxes boxes, const char* caption)
{
    return std::count_if(boxes.begin(), boxes.end(), [&](const BoxAnswerer::Answer& box) {
        return box.caption == QString::fromUtf8(caption);
    });
}

// Caption and text must belong to the same box. "Programação OK" confirms both a Gravar and a
// mixture write, and only the caption tells them apart.
bool shown(Boxes boxes, const char* caption, const char* text)
{
    return std::any_of(boxes.begin(), boxes.end(), [&](const BoxAnswerer::Answer& box) {
        return box.caption == QString::fromUtf8(caption) && box.text == QString::fromUtf8(text);
    });
}

} // namespace

StepAudit::StepAudit(const sim::SimulatedDevice& device, const SettingsDocument& document,
                     SettingsOracle& oracle, SoakCounters& counters)
    : device_(device), document_(document), oracle_(oracle), counters_(counters), feed_(device)
{
}

void StepAudit::finish(const Step& step, const std::vector<BoxAnswerer::Answer>& answers)
{
    const auto frames = feed_.next();
    // Copied before apply() moves the expectation on, so that the message about wrong bytes can
    // show both states.
    const SettingsBytes before = oracle_.expected();
    const SettingsOracle::Writes writes = oracle_.apply(frames, step.faults);
    counters_.add("steps");
    counters_.add(std::string("steps_") + stepName(step.kind));
    counters_.add("frames_received", static_cast<std::int64_t>(frames.size()));
    counters_.add("frames_missed", static_cast<std::int64_t>(feed_.missed()));
    counters_.add("damaged_requests", static_cast<std::int64_t>(writes.damagedFrames));
    counters_.add("bytes_written_wrong", static_cast<std::int64_t>(writes.wrongBytes));
    counters_.add("requests_unheard", static_cast<std::int64_t>(writes.unheard));
    counters_.add("writes_into_changed_module",
                  static_cast<std::int64_t>(writes.intoChangedModule));
    if (writes.intoChangedModule != 0)
        std::fprintf(stderr,
                     "soak: %s wrote %zu times into another module before the window read it\n",
                     stepName(step.kind), writes.intoChangedModule);
    if (writes.wrongBytes != 0)
        std::fprintf(stderr,
                     "soak: %s wrote %zu bytes other than meant\n  before %s\n  after  %s\n",
                     stepName(step.kind), writes.wrongBytes, hex(before).c_str(),
                     hex(oracle_.expected()).c_str());
    counters_.add("cable_pulls", step.cablePulls);
    counters_.add("edits_given_up", step.editsGivenUp);
    counters_.add("stuck_steps", step.rescues);
    // Damaged requests are not counted as replies, so they use up no entry of the fault plan: 5
    // frames with 1 damaged make 4 replies.
    countFaults(step, frames.size() - writes.damagedFrames);

    // The answers of earlier steps are still in the list. With firstBox 7 and 9 answers, only the
    // last two belong to this step.
    const Boxes boxes = Boxes(answers).subspan(step.firstBox);
    countBoxes(boxes);
    // Shown complete although no learning reached the device: its start acknowledged by zeros.
    if (writes.learningsStarted == 0)
        counters_.add("learning_completed_not_started", captioned(boxes, "Completada"));
    const bool failureShown = shown(boxes, "Falha", "Falha na Comunicação");
    const bool written = shown(boxes, "Gravação", "Programação OK");
    // A Gravar that was confirmed but not stored loses the whole block; the mixture below loses
    // one byte.
    countOutcome("gravar", step.blockMeant, writes.blocks > 0, written,
                 std::tuple_size_v<SettingsBytes>);
    countOutcome("mixture", step.mixtureMeant, writes.mixtures > 0,
                 shown(boxes, "Programação", "Programação OK"), 1);

    // Ler, and the read-back of a written Gravar, show a failed settings read with a box. A Ler
    // whose question about unwritten edits was answered No asks the device nothing and keeps
    // the block of the last read, perhaps another module's.
    const bool lerRead = step.settingsRead && writes.settingsReads > 0;
    const bool readBack = step.kind == Step::Kind::Gravar && written;
    // A failure box anywhere in the step rules out the comparison, since the read may be what
    // failed, and the document would then not show what the device holds.
    if ((lerRead || readBack) && !failureShown) {
        counters_.add("settings_reads_checked");
        compare("the settings the tool read", "bytes_read_wrong", document_.block());
        oracle_.windowRead();
    }
    const SettingsBytes memory = device_.settings();
    compare("the device's settings", "device_bytes_unexplained", memory);
    // The oracle goes on from the real memory, so that a difference counted in this step is not
    // counted again in the next.
    oracle_.accept(memory);
    oracle_.endStep();
}

void StepAudit::countBoxes(std::span<const BoxAnswerer::Answer> boxes)
{
    counters_.add("boxes", static_cast<std::int64_t>(boxes.size()));
    // Exception boxes are told by their icon, whatever their caption; the counts below go by
    // caption.
    counters_.add("exception_boxes",
                  std::count_if(boxes.begin(), boxes.end(), [](const BoxAnswerer::Answer& box) {
                      return box.icon == QMessageBox::Critical;
                  }));
    counters_.add("connections", captioned(boxes, "Versão"));
    counters_.add("learning_completed", captioned(boxes, "Completada"));
    counters_.add("learning_cancelled", captioned(boxes, "Cancelado"));
    counters_.add("entries_refused", captioned(boxes, "Aviso!") + captioned(boxes, "Erro!"));
}

void StepAudit::countFaults(const Step& step, std::size_t replies)
{
    // The plan and the replies may differ in length, and only entries that met a reply count. With
    // 3 replies and a plan of 5, the last two faults are left out; of the first three, those of
    // kind None are skipped.
    const std::size_t spoilt = std::min(replies, step.faults.size());
    for (std::size_t i = 0; i < spoilt; ++i) {
        if (step.faults[i].kind == sim::Fault::Kind::None)
            continue;
        counters_.add("faults");
        counters_.add(std::string("faults_") + faultName(step.faults[i].kind));
    }
}

// Puts a write the user meant into one of four classes. Stored and confirmed is "_confirmed",
// stored alone "_stored_unconfirmed", confirmed alone "_confirmed_not_stored", and neither is
// "_failed". Only confirmed alone loses bytes, because the user was told of a write that did not
// happen; "_failed" is no error, as the tool did not claim success.
void StepAudit::countOutcome(const std::string& what, bool meant, bool stored, bool confirmed,
                             std::size_t bytes)
{
    if (!meant)
        return;
    if (stored)
        counters_.add(what + (confirmed ? "_confirmed" : "_stored_unconfirmed"));
    else
        counters_.add(what + (confirmed ? "_confirmed_not_stored" : "_failed"));
    if (confirmed && !stored)
        counters_.add("bytes_lost", static_cast<std::int64_t>(bytes));
}

// Counts and prints the bytes that differ from the oracle's expectation. It must run before
// accept() replaces that expectation, or the device's memory would be compared with itself.
void StepAudit::compare(const char* what, const char* counter, const SettingsBytes& block)
{
    const std::size_t different = oracle_.differences(block);
    counters_.add(counter, static_cast<std::int64_t>(different));
    if (different != 0)
        std::fprintf(stderr, "soak: %zu bytes of %s differ\n  seen     %s\n  expected %s\n",
                     different, what, hex(block).c_str(), hex(oracle_.expected()).c_str());
}

// Arbitrary bytes opened as a settings file, as Abrir opens one, under both decimal
// separators. On every input it checks that a refused file says why; that an accepted one has
// 25 bytes every field accepts; and that writing what was read and reading it again gives the
// same text, so that a file saved by the tool opens as saved.

#include "RefusedValues.h"
#include "SettingsFile.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

namespace {

void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void check(const QByteArray& bytes, QChar decimalPoint)
{
    const SettingsFileReading reading = refuseOutOfRange(parseSettingsFile(bytes), decimalPoint);
    if (const auto* problem = std::get_if<SettingsFileProblem>(&reading)) {
        require(!problem->reason.isEmpty(), "a refusal without a reason");
        require(problem->kind != SettingsFileProblem::Kind::Unreadable &&
                    problem->kind != SettingsFileProblem::Kind::NotRegularFile,
                "a file problem from bytes alone");
        require((problem->kind == SettingsFileProblem::Kind::TooLarge) ==
                    (static_cast<std::size_t>(bytes.size()) > SettingsFileSizeLimit),
                "the size limit misjudged");
        return;
    }
    const auto& content = std::get<SettingsFileContent>(reading);
    require(refusedValues(content.settings, decimalPoint).isEmpty(), "a refused value accepted");

    const QByteArray written = writeSettingsFile(content, decimalPoint);
    const SettingsFileReading again = refuseOutOfRange(parseSettingsFile(written), decimalPoint);
    const auto* reread = std::get_if<SettingsFileContent>(&again);
    require(reread != nullptr, "a saved file refused");
    require(reread->settings == content.settings && reread->firmware == content.firmware &&
                reread->port == content.port && reread->vehicle == content.vehicle,
            "a saved file read back otherwise");
    require(writeSettingsFile(*reread, decimalPoint) == written, "saving again changed the text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const QByteArray file(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    check(file, u'.');
    check(file, u',');
    return 0;
}

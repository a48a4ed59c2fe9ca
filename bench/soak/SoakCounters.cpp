/*
 * Keeps named totals in an ordered map and turns them into one line of text and back. The name
 * alone decides how two sets combine, so a value kept with raise() merges as a maximum only if its
 * name has the prefix.
 */
#include "SoakCounters.h"

#include <algorithm>
#include <sstream>

namespace {

bool isMaximum(const std::string& name)
{
    return name.rfind("max_", 0) == 0;
}

} // namespace

void SoakCounters::add(const std::string& name, std::int64_t amount)
{
    values_[name] += amount;
}

void SoakCounters::raise(const std::string& name, std::int64_t value)
{
    // try_emplace() leaves an existing entry alone, so a first value is stored as it is: raising
    // an absent name to -5 gives -5, not 0.
    const auto [entry, inserted] = values_.try_emplace(name, value);
    if (!inserted)
        entry->second = std::max(entry->second, value);
}

std::int64_t SoakCounters::get(const std::string& name) const
{
    const auto entry = values_.find(name);
    return entry == values_.end() ? 0 : entry->second;
}

void SoakCounters::merge(const SoakCounters& other)
{
    for (const auto& [name, value] : other.values_) {
        if (isMaximum(name))
            raise(name, value);
        else
            add(name, value);
    }
}

std::string SoakCounters::toLine() const
{
    std::ostringstream line;
    for (const auto& [name, value] : values_)
        line << name << '=' << value << ' ';
    return line.str();
}

SoakCounters SoakCounters::fromLine(const std::string& line)
{
    SoakCounters counters;
    std::istringstream pairs(line);
    std::string pair;
    while (pairs >> pair) {
        const std::size_t equals = pair.find('=');
        // A token without '=' is skipped, but std::stoll throws on a value that does not begin
        // with a number.
        if (equals != std::string::npos)
            counters.values_[pair.substr(0, equals)] = std::stoll(pair.substr(equals + 1));
    }
    return counters;
}
